/*
 * Tints a field's base colour, or every cell of a list row, light blue and gives it the Unicode
 * hint as its tooltip. For fields, a dynamic property records the mark, so markStoredAsUnicode can
 * skip a repeat and can undo the mark by restoring the inherited palette.
 */
#include "ui/unicodemark.h"

#include <QBrush>
#include <QColor>
#include <QPalette>
#include <QTreeWidgetItem>
#include <QVariant>
#include <QWidget>

namespace tagvane {

namespace {

// A light blue that leaves black text easy to read.
QColor tint() {
    return QColor(0xDD, 0xEB, 0xFF);
}

const char *const MarkProperty = "storedAsUnicode";

} // namespace

void markStoredAsUnicode(QWidget *field, bool marked) {
    // An unchanged mark returns early and leaves the palette and tooltip alone.
    if (marked == markedStoredAsUnicode(field))
        return;
    field->setProperty(MarkProperty, marked);
    if (marked) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, tint());
        field->setPalette(palette);
        field->setToolTip(storedAsUnicodeHint());
    } else {
        field->setPalette(QPalette()); // inherits the window's again
        field->setToolTip(QString());
    }
}

void markRowStoredAsUnicode(QTreeWidgetItem *row) {
    for (int c = 0; c < row->columnCount(); ++c) {
        row->setBackground(c, QBrush(tint()));
        row->setToolTip(c, storedAsUnicodeHint());
    }
}

bool markedStoredAsUnicode(const QWidget *field) {
    return field->property(MarkProperty).toBool();
}

} // namespace tagvane
