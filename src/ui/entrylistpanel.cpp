/*
 * Builds the five editable lists of tag entries (user URLs, lyrics, comments, user texts and terms
 * of use), each driven by one row of the kinds table of layout data and function pointers.
 * ListPanel lays out a label, a row list and three buttons on a page, and EntryListPanel wires
 * those buttons to add, edit and removeChosen. Rows come from two places in tag24: first the
 * model's own list, numbered 1 to count, then the kept frames of the matching frame id, numbered
 * from count+1. Entries the dialog marks utf8 go into kept frames through storeKept, and the
 * others go through the kind's store. Every change writes tag24 first, and then refill rebuilds
 * the list from it.
 */
#include "ui/entrylistpanel.h"

#include "id3v2/Idtag24.h"
#include "id3v2/keptframes.h"
#include "languages/languages.h"
#include "platform/codepage.h"
#include "ui/tagprog1.h"
#include "ui/tagtext.h"
#include "ui/unicodemark.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace tagvane {

namespace {

// Maps a language code to its name, then turns that name into a QString with fromTag.
QString languageName(const std::string &code) {
    return fromTag(LanguageCodeToName(code));
}

// Rows 17 pixels below the label; the buttons 8 pixels right of the list, one per 29 pixels.
constexpr int panelLeft = 8;
constexpr int listTop = 17;
constexpr int listWidth = 470;
// 486 is panelLeft 8 plus listWidth 470 plus an 8-pixel gap.
constexpr int buttonLeft = 486;
// The buttons of a panel whose top is 144 stand at 161, 190 and 219.
constexpr int buttonStep = 29;

// clang-format off
const EntryListKind kinds[] = {
    {TForm1::WwwPages,
     {"User Defined URLs:", "ListView2", {"No.", "Description", "Url", nullptr}, {30, 250, 250, 0},
      {"userUrlAddButton", "userUrlEditButton", "userUrlRemoveButton"}, "Remove", 40 + 4 * 30 + 6, 180},
     TForm2::Mode::AddUserUrl, TForm2::Mode::EditUserUrl, "You have not chosen any URL to edit!", "user defined URLs",
     [](const ID3v24 &t) { return t.UserUrlList.Count; },
     [](const ID3v24 &t, int n) { const auto &l = t.UserUrlList; return QStringList{textUpToNul(l.Description[n]), fromTag(l.Url[n])}; },
     [](const ID3v24 &t, int n) { const auto &l = t.UserUrlList; return TForm2::Entry{l.Description[n], {}, l.Url[n]}; },
     [](ID3v24 &t, const TForm2::Entry &e, int n) { t.SetUserUrl(e.description, e.text, n); },
     [](ID3v24 &t, int n) { t.DeleteUserUrl(n); }},
    {TForm1::LyricsTextsComments,
     {"Texts/Lyrics:", "ListView3", {"No.", "Description", "Language", "Lyric"}, {30, 200, 100, 200},
      {"lyricsAddButton", "lyricsEditButton", "lyricsRemoveButton"}, "Remove", 34, 92},
     TForm2::Mode::AddLyric, TForm2::Mode::EditLyric, "You have not chosen any lyric to edit!", "lyrics",
     [](const ID3v24 &t) { return t.LyricsList.Count; },
     [](const ID3v24 &t, int n) { const auto &l = t.LyricsList; return QStringList{textUpToNul(l.Description[n]), languageName(l.Language[n]), fromTag(l.Text[n])}; },
     [](const ID3v24 &t, int n) { const auto &l = t.LyricsList; return TForm2::Entry{l.Description[n], l.Language[n], l.Text[n]}; },
     [](ID3v24 &t, const TForm2::Entry &e, int n) { t.SetLyric(e.description, e.language, e.text, n); },
     [](ID3v24 &t, int n) { t.DeleteLyric(n); }},
    {TForm1::LyricsTextsComments,
     {"Comments:", "ListView4", {"No.", "Description", "Language", "Comment"}, {30, 200, 100, 200},
      {"commentsAddButton", "commentsEditButton", "commentsRemoveButton"}, "Remove", 144, 92},
     TForm2::Mode::AddComment, TForm2::Mode::EditComment, "You have not chosen any comment to edit!", "comments",
     [](const ID3v24 &t) { return t.CommentList.Count; },
     [](const ID3v24 &t, int n) { const auto &l = t.CommentList; return QStringList{textUpToNul(l.Description[n]), languageName(l.Language[n]), fromTag(l.Text[n])}; },
     [](const ID3v24 &t, int n) { const auto &l = t.CommentList; return TForm2::Entry{l.Description[n], l.Language[n], l.Text[n]}; },
     [](ID3v24 &t, const TForm2::Entry &e, int n) { t.SetComment(e.description, e.language, e.text, n); },
     [](ID3v24 &t, int n) { t.DeleteComment(n); }},
    {TForm1::LyricsTextsComments,
     {"User Defined Text:", "ListView7", {"No.", "Description", "Text", nullptr}, {30, 200, 300, 0},
      {"userTextAddButton", "userTextEditButton", "userTextRemoveButton"}, "Remove", 254, 92},
     TForm2::Mode::AddUserText, TForm2::Mode::EditUserText, "You have not chosen any text to edit!", "user defined texts",
     [](const ID3v24 &t) { return t.UserTextList.Count; },
     [](const ID3v24 &t, int n) { const auto &l = t.UserTextList; return QStringList{textUpToNul(l.Description[n]), fromTag(l.Value[n])}; },
     [](const ID3v24 &t, int n) { const auto &l = t.UserTextList; return TForm2::Entry{l.Description[n], {}, l.Value[n]}; },
     [](ID3v24 &t, const TForm2::Entry &e, int n) { t.SetUserText(e.description, e.text, n); },
     [](ID3v24 &t, int n) { t.DeleteUserText(n); }},
    {TForm1::CopyrightInformations,
     {"Terms of Use:", "ListView6", {"No.", "Language", "Terms of Use", nullptr}, {30, 100, 400, 0},
      {"termsAddButton", "termsEditButton", "termsRemoveButton"}, "Remove", 40 + 2 * 30 + 6, 220},
     TForm2::Mode::AddTerms, TForm2::Mode::EditTerms, "You have not chosen any term to edit!", "terms of use",
     [](const ID3v24 &t) { return t.TermsList.Count; },
     [](const ID3v24 &t, int n) { const auto &l = t.TermsList; return QStringList{languageName(l.Language[n]), fromTag(l.Text[n])}; },
     [](const ID3v24 &t, int n) { const auto &l = t.TermsList; return TForm2::Entry{{}, l.Language[n], l.Text[n]}; },
     [](ID3v24 &t, const TForm2::Entry &e, int n) { t.SetTerms(e.language, e.text, n); },
     [](ID3v24 &t, int n) { t.DeleteTerms(n); }},
};
// clang-format on

// The frame kind a list edits.
std::string frameIdOf(const EntryListKind &kind) {
    // Any mode other than the four listed falls to the default, so the terms list, whose addMode
    // is AddTerms, maps to "USER". fill uses these ids to choose which columns a kept row gets.
    switch (kind.addMode) {
    case TForm2::Mode::AddUserUrl:
        return "WXXX";
    case TForm2::Mode::AddLyric:
        return "USLT";
    case TForm2::Mode::AddComment:
        return "COMM";
    case TForm2::Mode::AddUserText:
        return "TXXX";
    default:
        return "USER";
    }
}

// Kept entries hold UTF-8, since storeKept converts to it, so they are decoded as UTF-8 rather
// than through fromTag.
QString utf8Text(const std::string &text) {
    return QString::fromStdString(text);
}

} // namespace

// The table is static, so EntryListPanel can hold a reference to one of its kinds for the whole
// run.
std::span<const EntryListKind> entryListKinds() {
    return kinds;
}

QTreeWidget *makeRowList(QWidget *page, const char *name, QRect place, const QStringList &columns,
                         std::span<const int> widths) {
    // The page is the parent and owns the list.
    auto *list = new QTreeWidget(page);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(place);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->header()->setSectionsClickable(false);
    list->header()->setSectionsMovable(false);
    // Columns keep the widths set below; the last one does not stretch to fill the list.
    list->header()->setStretchLastSection(false);
    // Widths are matched to columns by index, and the caller passes no more widths than there are
    // columns.
    for (size_t i = 0; i < widths.size(); ++i)
        list->setColumnWidth(static_cast<int>(i), widths[i]);
    return list;
}

// ---- ListPanel

ListPanel::ListPanel(QWidget *page, const ListPanelShape &shape) : QObject(page) {
    auto *label = new QLabel(QString::fromLatin1(shape.label), page);
    label->setGeometry(panelLeft, shape.top, 200, 16);

    // A nullptr marks an unused fourth column.
    QStringList columns;
    for (const char *c : shape.columns)
        if (c != nullptr)
            columns << QString::fromLatin1(c);
    // The widths are cut to the number of columns: the URL list has {"No.", "Description", "Url",
    // nullptr}, so it gets 3 columns with widths {30, 250, 250}.
    list = makeRowList(page, shape.list, {panelLeft, shape.top + listTop, listWidth, int(shape.height)}, columns,
                       std::span(shape.widths).first(size_t(columns.size())));

    // The third caption comes from the shape, so another page can call the button something else.
    const QString captions[3] = {QStringLiteral("Add"), QStringLiteral("Edit"),
                                 QString::fromLatin1(shape.removeCaption)};
    QPushButton *buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(captions[i], page);
        buttons[i]->setObjectName(QString::fromLatin1(shape.buttons[size_t(i)]));
        // Each button sits 29 pixels below the one above it, with the first at the list's top.
        buttons[i]->setGeometry(buttonLeft, shape.top + listTop + i * buttonStep, 75, 25);
    }
    addButton = buttons[0];
    editButton = buttons[1];
    removeButton = buttons[2];
}

// ---- EntryListPanel

EntryListPanel::EntryListPanel(TForm1 &form, QWidget *page, const EntryListKind &kind)
    : ListPanel(page, kind.shape), form_(form), kind_(kind) {
    // The three handlers run through the form's command wiring, one for each button.
    form_.command(addButton, [this] { add(); });
    form_.command(editButton, [this] { edit(); });
    form_.command(removeButton, [this] { removeChosen(); });
}

// Indexes are recomputed from the current KeptFrames on every call, so they stay in line with
// tag24 after each change. A frame with the right id that keptEntry cannot read is neither listed
// nor counted.
std::vector<size_t> EntryListPanel::keptRows() const {
    std::vector<size_t> rows;
    const std::string id = frameIdOf(kind_);
    const std::vector<KeptFrame> &kept = form_.tag24->KeptFrames();
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].id == id && keptEntry(kept[i]))
            rows.push_back(i);
    return rows;
}

int EntryListPanel::rowCount() const {
    // Counts both kinds of rows; add uses it for the capacity check, and edit and removeChosen use
    // it to reject a stale position.
    return kind_.count(*form_.tag24) + int(keptRows().size());
}

void EntryListPanel::fill() {
    const ID3v24 &tag = *form_.tag24;
    const int count = kind_.count(tag);
    // The model's lists are read from 1 to Count, and the "No." column shows that same number.
    for (int n = 1; n <= count; ++n) {
        auto *row = new QTreeWidgetItem(list);
        row->setText(0, QString::number(n));
        const QStringList cells = kind_.cells(tag, n);
        for (int c = 0; c < cells.size(); ++c)
            row->setText(c + 1, cells[c]);
    }
    const std::string id = frameIdOf(kind_);
    int n = count;
    for (size_t at : keptRows()) {
        // keptRows lists only frames that keptEntry read, so the dereference has a value.
        const KeptEntry e = *keptEntry(tag.KeptFrames()[at]);
        auto *row = new QTreeWidgetItem(list);
        row->setText(0, QString::number(++n));
        QStringList cells;
        // The cells follow the kinds table: terms ("USER") have no description, while lyrics,
        // comments and terms show a language. A kept COMM row therefore fills columns 1 to 3 with
        // description, language name and text.
        if (id != "USER")
            cells << utf8Text(e.description);
        if (id == "COMM" || id == "USLT" || id == "USER")
            cells << languageName(e.language);
        cells << utf8Text(e.text);
        for (int c = 0; c < cells.size(); ++c)
            row->setText(c + 1, cells[c]);
        // A nonzero encoding byte puts the Unicode mark on the row.
        if (e.encoding != 0)
            markRowStoredAsUnicode(row);
    }
}

// fill only appends rows, so the list is emptied first.
void EntryListPanel::refill() {
    list->clear();
    fill();
}

// Works on a copy of the kept frames and writes the whole vector back with SetKeptFrames.
void EntryListPanel::storeKept(const TForm2::Entry &entry, std::optional<size_t> at) {
    KeptEntry e;
    e.language = entry.language;
    // The description is cut at its first NUL, which also drops the one edit appends to a kept
    // entry's description.
    const std::string description(upToNul(entry.description));
    e.description = entry.utf8 ? description : cp1252ToUtf8(description);
    e.text = entry.utf8 ? entry.text : cp1252ToUtf8(entry.text);
    std::vector<KeptFrame> kept = form_.tag24->KeptFrames();
    KeptFrame frame = entryFrame(frameIdOf(kind_), e);
    // Replacing in place keeps the row's position; with no index the entry goes after all other
    // kept frames.
    if (at)
        kept[*at] = std::move(frame);
    else
        kept.push_back(std::move(frame));
    form_.tag24->SetKeptFrames(std::move(kept));
}

void EntryListPanel::add() {
    ID3v24 &tag = *form_.tag24;
    if (rowCount() >= stringarray::Capacity) {
        // The model has room for 100; a 101st would be lost or overwrite another.
        form_.showMessage(
            QStringLiteral("Warning!"),
            QStringLiteral("A tag holds at most %1 %2.").arg(stringarray::Capacity).arg(QLatin1String(kind_.entries)),
            UiPlatform::Icon::Warning);
        return;
    }
    // With no entry dialog the press does nothing.
    if (form_.Form2 == nullptr)
        return;
    // An empty result means the dialog was cancelled.
    const std::optional<TForm2::Entry> e = form_.Form2->execute(kind_.addMode);
    if (!e)
        return;
    // Text that Windows-1252 lacks is written as UTF-8, in a frame of its own.
    if (e->utf8)
        storeKept(*e, std::nullopt);
    else
        kind_.store(tag, *e, kind_.count(tag) + 1);
    // Added model entries go at Count+1, and kept ones at the end, so the new row is last in its
    // part of the list.
    refill();
}

void EntryListPanel::edit() {
    ID3v24 &tag = *form_.tag24;
    // p is the 1-based row position, and 0 means no row is chosen.
    int p = form_.current.positionIn(list);
    if (p == 0) {
        form_.showMessage(QStringLiteral("Warning!"), QString::fromLatin1(kind_.nothingChosen),
                          UiPlatform::Icon::Warning);
        return;
    }
    // A position beyond the rows now in the tag is ignored without a message.
    if (form_.Form2 == nullptr || p > rowCount())
        return;
    const int count = kind_.count(tag);
    std::optional<size_t> keptAt;
    TForm2::Entry shown;
    // Rows past count map into keptRows: with count 3, p 5 reads keptRows()[1], the second kept
    // frame.
    if (p <= count) {
        shown = kind_.entryAt(tag, p);
    } else {
        keptAt = keptRows()[size_t(p - count - 1)];
        const KeptEntry k = *keptEntry(tag.KeptFrames()[*keptAt]);
        // A NUL is appended to the description, and storeKept cuts it off again with upToNul.
        shown = TForm2::Entry{k.description + '\0', k.language, k.text, true, k.encoding != 0};
    }
    const std::optional<TForm2::Entry> e = form_.Form2->execute(kind_.editMode, shown);
    if (!e)
        return;
    // The dialog let events through: the row may have gone meanwhile.
    if (form_.current.positionIn(list) != p || p > rowCount())
        return;
    if (keptAt) {
        // Confirmed unchanged, the frame stays as it was stored, byte for byte;
        // else the entry takes its place, in Windows-1252 when it fits now.
        if (form_.Form2->changedSinceSetup())
            storeKept(*e, keptAt);
    } else if (e->utf8) {
        // The model entry is removed before the kept frame is appended, so a row that turns UTF-8
        // moves to the end of the list.
        kind_.remove(tag, p);
        storeKept(*e, std::nullopt);
    } else {
        // A model entry that still fits Windows-1252 is rewritten at its own position.
        kind_.store(tag, *e, p);
    }
    refill();
}

void EntryListPanel::removeChosen() {
    // With nothing selected the press is ignored without a message, unlike edit, which warns.
    if (list->selectedItems().isEmpty())
        return;
    const int p = form_.current.positionIn(list);
    ID3v24 &tag = *form_.tag24;
    const int count = kind_.count(tag);
    if (p == 0 || p > rowCount())
        return;
    if (p <= count) {
        // A model row is removed through the kind's remove by its 1-based position.
        kind_.remove(tag, p);
    } else {
        std::vector<KeptFrame> kept = tag.KeptFrames();
        // The position maps to a kept frame the same way it does in edit: p - count - 1 indexes
        // keptRows, whose value indexes KeptFrames.
        kept.erase(kept.begin() + long(keptRows()[size_t(p - count - 1)]));
        tag.SetKeptFrames(std::move(kept));
    }
    // The list is rebuilt, so the row numbers close up after the removal.
    refill();
}

} // namespace tagvane
