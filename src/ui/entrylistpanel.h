#pragma once

#include "ui/addlang.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <optional>
#include <span>
#include <vector>

class QPushButton;
class QRect;
class QTreeWidget;
class QWidget;

namespace tagvane {

class ID3v24;
class TForm1;

// Where a list with its three buttons stands on its page and what it shows.
struct ListPanelShape {
    const char *label;
    const char *list; // objectName of the list
    std::array<const char *, 4> columns;
    std::array<int, 4> widths;           // 0 after the last column
    std::array<const char *, 3> buttons; // objectNames of Add, Edit and Remove
    const char *removeCaption;
    int top;
    int height;
};

// One of the five lists of entries that the entry dialog adds and edits:
// where it stands, and how its rows are read from and stored into the tag.
struct EntryListKind {
    int page; // TForm1::SubPage
    ListPanelShape shape;
    TForm2::Mode addMode;
    TForm2::Mode editMode;
    const char *nothingChosen;
    const char *entries; // plural name for the capacity warning
    int (*count)(const ID3v24 &tag);
    QStringList (*cells)(const ID3v24 &tag, int n); // the columns after "No."
    TForm2::Entry (*entryAt)(const ID3v24 &tag, int n);
    void (*store)(ID3v24 &tag, const TForm2::Entry &entry, int n);
    void (*remove)(ID3v24 &tag, int n);
};

// The five entry lists, in the order their pages are built.
std::span<const EntryListKind> entryListKinds();

// A list of rows in columns under a header that does not sort, one row picked at a time.
QTreeWidget *makeRowList(QWidget *page, const char *name, QRect place, const QStringList &columns,
                         std::span<const int> widths);

// A labelled list with its "Add", "Edit" and "Remove" buttons to its right,
// built on a page. The controls belong to the page, so they keep their places
// and their order among the page's other controls.
class ListPanel : public QObject {
    Q_OBJECT
public:
    ListPanel(QWidget *page, const ListPanelShape &shape);

    QTreeWidget *list;
    QPushButton *addButton;
    QPushButton *editButton;
    QPushButton *removeButton;
};

// A list of entries of the open tag: rows shown from tag24, added and edited
// through the entry dialog, removed; every change goes straight into tag24
// and the list is rebuilt from it.
class EntryListPanel : public ListPanel {
    Q_OBJECT
public:
    EntryListPanel(TForm1 &form, QWidget *page, const EntryListKind &kind);

    const EntryListKind &kind() const { return kind_; }
    // Adds a row for each entry of tag24; the caller empties the list first.
    void fill();
    void refill();

private:
    void add();
    void edit();
    void removeChosen();
    // Entries stored as Unicode (or in frames the model skips) follow the
    // model's own in the list: the positions of their kept frames.
    std::vector<size_t> keptRows() const;
    int rowCount() const;
    // Puts an entry the dialog gave in place of kept frame `at`, or after the
    // other kept frames when `at` is none.
    void storeKept(const TForm2::Entry &entry, std::optional<size_t> at);

    TForm1 &form_;
    const EntryListKind &kind_;
};

} // namespace tagvane
