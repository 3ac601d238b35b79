#pragma once

#include <QObject>
#include <QPersistentModelIndex>

class QAbstractItemView;

namespace tagvane {

// The one current item that all row lists of the main window share: the row that
// most recently became selected or stopped being selected in any tracked list.
// It is held as a persistent index, so removing its row, clearing or refilling
// its list leaves no current item behind.
class CurrentItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Call after the list's model is set; selection changes then set the item.
    void track(QAbstractItemView *list);
    // Row is 0-based; a row outside the list clears the item.
    void set(const QAbstractItemView *list, int row);
    void clear();
    // 1-based position of the current item in that list, 0 when it is not one of its rows.
    int positionIn(const QAbstractItemView *list) const;
    // The list holding the current item, or nullptr.
    const QAbstractItemView *list() const;

private:
    void selectionChanged(const QAbstractItemView *list, const QModelIndex &selected, const QModelIndex &deselected);

    const QAbstractItemView *list_ = nullptr;
    QPersistentModelIndex index_;
};

} // namespace tagvane
