#include "ui/keptframesdialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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
        QTextLayout layout(o.text, o.font);
        const qreal height = layOut(layout, view_->columnWidth(index.column()) - 2 * hMargin(o));
        return {oneLine.width(), int(std::ceil(height)) + vMargins(o, index)};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        QTextLayout layout(o.text, o.font);
        layOut(layout, o.rect.width() - 2 * hMargin(o));
        const int top = vMargins(o, index) / 2;
        o.text.clear(); // the style draws the background and selection only
        style(o)->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        const bool selected = (o.state & QStyle::State_Selected) != 0;
        painter->save();
        painter->setPen(o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        layout.draw(painter, QPointF(o.rect.left() + hMargin(o), o.rect.top() + top));
        painter->restore();
    }

private:
    // Breaks the text into lines no wider than `width`, between words where
    // it can, and gives the height of the lines.
    static qreal layOut(QTextLayout &layout, int width) {
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1));
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        return y;
    }

    static const QStyle *style(const QStyleOptionViewItem &o) {
        return o.widget != nullptr ? o.widget->style() : QApplication::style();
    }
    // The room the style keeps on either side of an item's text, and above
    // and below it together.
    static int hMargin(const QStyleOptionViewItem &o) {
        return style(o)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    }
    int vMargins(const QStyleOptionViewItem &o, const QModelIndex &index) const {
        return std::max(QStyledItemDelegate::sizeHint(o, index).height() - o.fontMetrics.height(), 0);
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
