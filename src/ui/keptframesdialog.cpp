#include "ui/keptframesdialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tagvane {

namespace {

// Owners are often long addresses without a space and texts can be long too:
// a cell shows all of its text on as many lines as its column's width needs,
// broken between words or, where a word is wider than the column, inside it.
class WrappingDelegate : public QStyledItemDelegate {
public:
    explicit WrappingDelegate(QTreeView *view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QSize oneLine = QStyledItemDelegate::sizeHint(o, index);
        const int width = std::max(view_->columnWidth(index.column()) - 2 * hMargin(o), 1);
        const int height = o.fontMetrics.boundingRect(QRect(0, 0, width, 1 << 20), Flags, o.text).height();
        return {oneLine.width(), height + std::max(oneLine.height() - o.fontMetrics.height(), 0)};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        const QString text = o.text;
        const int vMargin = std::max(QStyledItemDelegate::sizeHint(o, index).height() - o.fontMetrics.height(), 0) / 2;
        o.text.clear(); // the style draws the background and selection only
        style(o)->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const bool selected = (o.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setFont(o.font);
        painter->setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(o.rect.adjusted(hMargin(o), vMargin, -hMargin(o), 0), Flags | Qt::AlignLeft | Qt::AlignTop,
                          text);
        painter->restore();
    }

private:
    static constexpr int Flags = Qt::TextWordWrap | Qt::TextWrapAnywhere;

    static const QStyle *style(const QStyleOptionViewItem &o) {
        return o.widget != nullptr ? o.widget->style() : QApplication::style();
    }
    // The room the style keeps on either side of an item's text.
    static int hMargin(const QStyleOptionViewItem &o) {
        return style(o)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    }

    QTreeView *view_;
};

} // namespace

KeptFramesDialog::KeptFramesDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("keptFramesDialog"));
    setWindowTitle(QStringLiteral("Frames kept as they are"));
    resize(620, 320);

    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("keptFramesList"));
    list->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Frame"), QStringLiteral("Content")});
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(false);
    list->setColumnWidth(0, 60);
    list->setColumnWidth(1, 220);
    list->setItemDelegate(new WrappingDelegate(list));
    // A column made narrower or wider changes the rows' heights.
    connect(list->header(), &QHeaderView::sectionResized, list, [this] { list->doItemsLayout(); });

    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("keptFramesCloseButton"));
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addLayout(buttons);
}

void KeptFramesDialog::setFrames(const std::vector<FrameSummary> &frames) {
    list->clear();
    for (const FrameSummary &f : frames) {
        auto *row = new QTreeWidgetItem(list);
        row->setText(0, QString::fromStdString(f.id));
        row->setText(1, QString::fromStdString(f.what));
        row->setText(2, QString::fromStdString(f.content));
        row->setToolTip(1, row->text(1));
        row->setToolTip(2, row->text(2));
    }
}

} // namespace tagvane
