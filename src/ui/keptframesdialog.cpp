#include "ui/keptframesdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tagvane {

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
        row->setToolTip(2, QString::fromStdString(f.content));
    }
}

} // namespace tagvane
