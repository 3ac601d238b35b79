#pragma once

// A value the tag stores as UTF-16 or UTF-8 is shown like any other, with a
// tint and a hint so that the user can tell.

#include <QString>

class QTreeWidgetItem;
class QWidget;

namespace tagvane {

// The hint of a marked field or row.
inline QString storedAsUnicodeHint() {
    return QStringLiteral("stored as Unicode");
}

// Marks a field, or takes the mark away.
void markStoredAsUnicode(QWidget *field, bool marked);
// Marks every cell of a list row.
void markRowStoredAsUnicode(QTreeWidgetItem *row);
// Whether the field carries the mark.
bool markedStoredAsUnicode(const QWidget *field);

} // namespace tagvane
