/*
 * Keeps the window's one current item. track hooks each list's selection changes, and each change
 * records that list and column 0 of the changed row as a persistent index. set and clear change
 * the item directly. positionIn and list read it back, giving 0 or nullptr once the row is gone.
 */
#include "ui/currentitem.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace tagvane {

void CurrentItem::track(QAbstractItemView *list) {
    QItemSelectionModel *selection = list->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this, list](const QItemSelection &selected, const QItemSelection &deselected) {
                // Only the first range of each change counts, and its top-left cell stands for it.
                const QModelIndex on = selected.isEmpty() ? QModelIndex() : QModelIndex(selected.first().topLeft());
                const QModelIndex off =
                    deselected.isEmpty() ? QModelIndex() : QModelIndex(deselected.first().topLeft());
                selectionChanged(list, on, off);
            });
}

void CurrentItem::selectionChanged(const QAbstractItemView *list, const QModelIndex &selected,
                                   const QModelIndex &deselected) {
    // Moving the highlight deselects one row and selects another in one change;
    // the row that became selected is the later of the two events.
    const QModelIndex row = selected.isValid() ? selected : deselected;
    if (!row.isValid())
        return;
    list_ = list;
    // Held at column 0 whichever cell changed, so a row always maps to the same stored index.
    index_ = row.siblingAtColumn(0);
}

void CurrentItem::set(const QAbstractItemView *list, int row) {
    // A null list, a list without a model, or a row outside 0..rowCount-1 clears the item; row 5
    // of a 5-row list, for example, clears it.
    if (list == nullptr || list->model() == nullptr || row < 0 || row >= list->model()->rowCount()) {
        clear();
        return;
    }
    list_ = list;
    index_ = list->model()->index(row, 0);
}

void CurrentItem::clear() {
    list_ = nullptr;
    index_ = QPersistentModelIndex();
}

int CurrentItem::positionIn(const QAbstractItemView *list) const {
    // Another list, a removed row, or a model swapped under the same view all give 0.
    if (list == nullptr || list != list_ || !index_.isValid() || index_.model() != list->model())
        return 0;
    return index_.row() + 1;
}

const QAbstractItemView *CurrentItem::list() const {
    return index_.isValid() ? list_ : nullptr;
}

} // namespace tagvane
