/*
 * EditorFields builds the editor's sub-page controls from one table of 51 entries, each tying a
 * control to an ID3v2.4 or an ID3v1 property and naming the conversion between bytes and shown
 * text. build must run first: it makes the labels and controls, stores them in the members the
 * table names, and wires each ID3v2.4 control to refresh its Unicode mark. The show routines put
 * tag values into the controls and record in shownValues_ what each control showed and which bytes
 * it came from. The collect routines read the controls back, returning the recorded bytes for any
 * control whose text is unchanged. Text that Windows-1252 cannot hold goes into a kept frame
 * instead of the property.
 */
#include "ui/editorfields.h"

#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "id3v2/keptframes.h"
#include "languages/languages.h"
#include "platform/codepage.h"
#include "ui/addlang.h"
#include "ui/datefield.h"
#include "ui/tagprog1.h"
#include "ui/tagtext.h"
#include "ui/uiplatform.h"
#include "ui/unicodemark.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

#include <iterator>
#include <string_view>

namespace tagvane {

namespace {

using P = TForm1;
using E = EditorFields;
using K = EditorFields::FieldKind;
using C = EditorFields::Conversion;

// clang-format off
constexpr EditorFields::Field fields[] = {
    // page                    col caption                          name         kind                limit narrow edit         combo           v2 property                     v1 property       conversion
    {P::AudioDescription,      0, "Track Num.:",                    "Edit4",     K::Text,            0, true,  &E::Edit4,     nullptr,        &ID3v24::TrackNum,              nullptr,          C::None},
    {P::AudioDescription,      0, "Short Descript.:",               "Edit8",     K::Text,            0, false, &E::Edit8,     nullptr,        &ID3v24::ContentGroup,          nullptr,          C::None},
    {P::AudioDescription,      0, "Title:",                         "Edit1",     K::Text,            0, false, &E::Edit1,     nullptr,        &ID3v24::Title,                 nullptr,          C::None},
    {P::AudioDescription,      0, "Subtitle:",                      "Edit2",     K::Text,            0, false, &E::Edit2,     nullptr,        &ID3v24::SubTitle,              nullptr,          C::None},
    {P::AudioDescription,      0, "Album:",                         "Edit3",     K::Text,            0, false, &E::Edit3,     nullptr,        &ID3v24::Album,                 nullptr,          C::None},
    {P::AudioDescription,      0, "Part of a Set:",                 "Edit6",     K::Text,            0, false, &E::Edit6,     nullptr,        &ID3v24::PartOfSet,             nullptr,          C::None},
    {P::AudioDescription,      0, "Subtitle of Set:",               "Edit7",     K::Text,            0, false, &E::Edit7,     nullptr,        &ID3v24::SubTitleOfSet,         nullptr,          C::None},
    {P::AudioDescription,      0, "Original Album:",                "Edit5",     K::Text,            0, false, &E::Edit5,     nullptr,        &ID3v24::OrigAlbum,             nullptr,          C::None},
    {P::AudioDescription,      1, "Mood:",                          "Edit9",     K::Text,            0, false, &E::Edit9,     nullptr,        &ID3v24::Mood,                  nullptr,          C::None},
    {P::AudioDescription,      1, "Genre:",                         "ComboBox1", K::EditableCombo,   0, false, nullptr,       &E::ComboBox1,  &ID3v24::ContentType,           nullptr,          C::Genre},
    {P::AudioDescription,      1, "Recording Time:",                "MaskEdit1", K::Date,            0, false, &E::MaskEdit1, nullptr,        &ID3v24::RecordTime,            nullptr,          C::Date},
    {P::AudioDescription,      1, "Relase Time:",                   "MaskEdit2", K::Date,            0, false, &E::MaskEdit2, nullptr,        &ID3v24::RelaseTime,            nullptr,          C::Date},
    {P::AudioDescription,      1, "Orig. Relase Time:",             "MaskEdit3", K::Date,            0, false, &E::MaskEdit3, nullptr,        &ID3v24::OrigTime,              nullptr,          C::Date},
    {P::AudioDescription,      1, "Title Sort Order:",              "Edit10",    K::Text,            0, false, &E::Edit10,    nullptr,        &ID3v24::TitleSort,             nullptr,          C::None},
    {P::AudioDescription,      1, "Album Sort Order:",              "Edit11",    K::Text,            0, false, &E::Edit11,    nullptr,        &ID3v24::AlbumSort,             nullptr,          C::None},
    {P::AudioDescription,      1, "Internet Station Radio Name:",   "Edit12",    K::Text,            0, false, &E::Edit12,    nullptr,        &ID3v24::InternetRadioName,     nullptr,          C::None},
    {P::PersonalInformation,   0, "Artist:",                        "Edit17",    K::Text,            0, false, &E::Edit17,    nullptr,        &ID3v24::LeadPerformer,         nullptr,          C::None},
    {P::PersonalInformation,   0, "Band/Orchestra:",                "Edit18",    K::Text,            0, false, &E::Edit18,    nullptr,        &ID3v24::Band,                  nullptr,          C::None},
    {P::PersonalInformation,   0, "Composer:",                      "Edit19",    K::Text,            0, false, &E::Edit19,    nullptr,        &ID3v24::Composer,              nullptr,          C::None},
    {P::PersonalInformation,   0, "Conductor:",                     "Edit20",    K::Text,            0, false, &E::Edit20,    nullptr,        &ID3v24::Conductor,             nullptr,          C::None},
    {P::PersonalInformation,   0, "Lyricist:",                      "Edit21",    K::Text,            0, false, &E::Edit21,    nullptr,        &ID3v24::TextWriter,            nullptr,          C::None},
    {P::PersonalInformation,   1, "Original Artist:",               "Edit22",    K::Text,            0, false, &E::Edit22,    nullptr,        &ID3v24::OrigArtist,            nullptr,          C::None},
    {P::PersonalInformation,   1, "Original Lyricist:",             "Edit23",    K::Text,            0, false, &E::Edit23,    nullptr,        &ID3v24::OrigTextWriter,        nullptr,          C::None},
    {P::PersonalInformation,   1, "Remixed by:",                    "Edit24",    K::Text,            0, false, &E::Edit24,    nullptr,        &ID3v24::Remixer,               nullptr,          C::None},
    {P::PersonalInformation,   1, "Artist sort order:",             "Edit25",    K::Text,            0, false, &E::Edit25,    nullptr,        &ID3v24::PerformerSort,         nullptr,          C::None},
    {P::PersonalInformation,   1, "Internet Radio Owner:",          "Edit13",    K::Text,            0, false, &E::Edit13,    nullptr,        &ID3v24::InternetRadioOwner,    nullptr,          C::None},
    {P::WwwPages,              0, "Official Artist URL:",           "Edit26",    K::Text,            0, false, &E::Edit26,    nullptr,        &ID3v24::ArtistUrl,             nullptr,          C::None},
    {P::WwwPages,              0, "Official Publisher URL:",        "Edit27",    K::Text,            0, false, &E::Edit27,    nullptr,        &ID3v24::PublisherUrl,          nullptr,          C::None},
    {P::WwwPages,              0, "Official Internet Radio URL:",   "Edit28",    K::Text,            0, false, &E::Edit28,    nullptr,        &ID3v24::RadioUrl,              nullptr,          C::None},
    {P::WwwPages,              0, "Official Audio File URL:",       "Edit29",    K::Text,            0, false, &E::Edit29,    nullptr,        &ID3v24::AudioUrl,              nullptr,          C::None},
    {P::WwwPages,              1, "Official Audio Source URL:",     "Edit30",    K::Text,            0, false, &E::Edit30,    nullptr,        &ID3v24::AudioSourceUrl,        nullptr,          C::None},
    {P::WwwPages,              1, "Payment URL:",                   "Edit31",    K::Text,            0, false, &E::Edit31,    nullptr,        &ID3v24::PaymentUrl,            nullptr,          C::None},
    {P::WwwPages,              1, "Commercial Information URL:",    "Edit32",    K::Text,            0, false, &E::Edit32,    nullptr,        &ID3v24::CommercialUrl,         nullptr,          C::None},
    {P::WwwPages,              1, "Copyright information URL:",     "Edit33",    K::Text,            0, false, &E::Edit33,    nullptr,        &ID3v24::CopyRightUrl,          nullptr,          C::None},
    {P::CopyrightInformations, 0, "File Owner/Licensee :",          "Edit34",    K::Text,            0, false, &E::Edit34,    nullptr,        &ID3v24::FileOwner,             nullptr,          C::None},
    {P::CopyrightInformations, 0, "Produced Notice:",               "Edit35",    K::Text,            0, false, &E::Edit35,    nullptr,        &ID3v24::Produced,              nullptr,          C::None},
    {P::CopyrightInformations, 1, "Publisher:",                     "Edit37",    K::Text,            0, false, &E::Edit37,    nullptr,        &ID3v24::Publisher,             nullptr,          C::None},
    {P::CopyrightInformations, 1, "Copyright:",                     "Edit36",    K::Text,            0, false, &E::Edit36,    nullptr,        &ID3v24::Copyright,             nullptr,          C::None},
    {P::Miscellaneous,         0, "Encoding Time:",                 "MaskEdit4", K::Date,            0, false, &E::MaskEdit4, nullptr,        &ID3v24::EncodingTime,          nullptr,          C::Date},
    {P::Miscellaneous,         0, "Encoded by:",                    "Edit40",    K::Text,            0, false, &E::Edit40,    nullptr,        &ID3v24::EncodedBy,             nullptr,          C::None},
    {P::Miscellaneous,         0, "Tagging Time:",                  "MaskEdit5", K::Date,            0, false, &E::MaskEdit5, nullptr,        &ID3v24::TagTime,               nullptr,          C::Date},
    {P::Miscellaneous,         1, "Language:",                      "ComboBox2", K::EditableCombo,   0, false, nullptr,       &E::ComboBox2,  &ID3v24::Language,              nullptr,          C::Language},
    {P::Miscellaneous,         1, "Initial Key:",                   "ComboBox3", K::EditableCombo,   0, false, nullptr,       &E::ComboBox3,  &ID3v24::InitialKey,            nullptr,          C::Key},
    {P::Miscellaneous,         1, "Beats Per Minute (BMP):",        "Edit41",    K::Text,            0, false, &E::Edit41,    nullptr,        &ID3v24::BeatsPerMinute,        nullptr,          C::None},
    {P::Id3v11,                0, "Track no.:",                     "Edit42",    K::Text,            3, true,  &E::Edit42,    nullptr,        nullptr,                        &Id3v1::TrackNum, C::None},
    {P::Id3v11,                0, "Title:",                         "Edit43",    K::Text,           30, false, &E::Edit43,    nullptr,        nullptr,                        &Id3v1::Title,    C::None},
    {P::Id3v11,                0, "Artist:",                        "Edit44",    K::Text,           30, false, &E::Edit44,    nullptr,        nullptr,                        &Id3v1::Artist,   C::None},
    {P::Id3v11,                0, "Album:",                         "Edit46",    K::Text,           30, false, &E::Edit46,    nullptr,        nullptr,                        &Id3v1::Album,    C::None},
    {P::Id3v11,                1, "Year:",                          "Edit45",    K::Text,            4, true,  &E::Edit45,    nullptr,        nullptr,                        &Id3v1::Year,     C::None},
    {P::Id3v11,                1, "Comment:",                       "Edit47",    K::Text,           30, false, &E::Edit47,    nullptr,        nullptr,                        &Id3v1::Comment,  C::None},
    {P::Id3v11,                1, "Genre:",                         "ComboBox4", K::PickCombo,       0, false, nullptr,       &E::ComboBox4,  nullptr,                        &Id3v1::Genre,    C::V1Genre},
};
// clang-format on
static_assert(std::size(fields) == 51, "44 ID3v2.4 fields and 7 ID3v1.1 fields");

// The "Initial Key:" items, H standing for the note B.
const char *const keyNames[] = {"C",   "C#",  "Cb", "Cm",  "C#m", "Cbm", "D",   "D#",  "Db", "D#m", "Dbm",
                                "E",   "Eb",  "Em", "Ebm", "F",   "F#",  "Fm",  "F#m", "G",  "G#",  "Gb",
                                "G#m", "Gbm", "A",  "A#",  "Ab",  "A#m", "Abm", "H",   "Hb", "Hbm"};
// The count is checked so that an added or removed key name shows up at compile time.
static_assert(std::size(keyNames) == 32);

// Limits what the user types without cutting what the program puts in: input
// that would make the text longer than the limit and longer than it was is refused.
class TypedLengthValidator : public QValidator {
public:
    // `singleBytes`: the value is stored one byte a character, so characters
    // that Windows-1252 lacks are refused as well.
    TypedLengthValidator(int limit, bool singleBytes, QLineEdit *edit)
        : QValidator(edit), edit_(edit), limit_(limit), singleBytes_(singleBytes) {
        // length_ follows the text after every change, so while validate runs it still holds the
        // length from before the pending edit.
        connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { length_ = text.size(); });
    }
    // Qt passes the proposed text; while the field is unmodified every text is accepted, whatever
    // its length or characters.
    State validate(QString &input, int &) const override {
        // Text put in by setText() leaves the field unmodified.
        if (!edit_->isModified())
            return Acceptable;
        if (singleBytes_ && !fitsCp1252(input.toStdString()))
            return Invalid;
        // Example, limit 30: a program-set text of 35 characters may lose one (34 ≤ 35), but after
        // that length_ is 34, so a typed character making 35 is refused; shortening is always
        // accepted.
        return input.size() <= limit_ || input.size() <= length_ ? Acceptable : Invalid;
    }

private:
    QLineEdit *edit_;
    int limit_;
    bool singleBytes_;
    // Starts at 0, so before the first textChanged only the limit applies.
    qsizetype length_ = 0;
};

// Fixed places of the sub-pages' fields.
constexpr int firstRowTop = 40;
// Pixels between rows of one column: the nth field of a column (counting from 0) has its top at 40
// + n·30, so the third sits at 100.
constexpr int rowStep = 30;
constexpr int pageLeft = 8;
// Shared by both columns: two fields, both label widths and the gap between columns.
constexpr int pageInnerWidth = 557;
constexpr int columnGap = 16;
constexpr int fieldHeight = 21;
// Used instead of the column's field width for the fields marked narrow, the two track numbers and
// the ID3v1.1 year.
constexpr int narrowWidth = 50;

// A single value that its tagger ended with a NUL, without that NUL, so that
// text typed at its end does not land behind it. A value of several parts
// keeps its separators.
std::string_view withoutFinalNul(const std::string &bytes) {
    // Cut only when the sole NUL is the last byte: "abc\0" becomes "abc", but in "a\0b\0" the
    // first NUL is at 1, not 3, so the value is kept whole.
    if (!bytes.empty() && bytes.find('\0') == bytes.size() - 1)
        return std::string_view(bytes).substr(0, bytes.size() - 1);
    return bytes;
}

// A language code turned into the name the language list shows.
QString languageName(const std::string &code) {
    return fromTag(LanguageCodeToName(code));
}

// A time stamp in a date field, split by position into day, month and year.
void showDate(QLineEdit *edit, const std::string &stamp) {
    // Example: "2003-05-17" splits into day "17", month "05", year "2003" and shows as
    // "17.05.2003"; "2003" alone shows as "  .  .2003".
    const TimeStampParts parts = DecodeTimeStamp(stamp);
    setDateFieldText(edit, dateFromParts(fromTag(parts.day), fromTag(parts.month), fromTag(parts.year)));
}

// The first item equal to text, letters compared without regard to case; -1 when none.
int findItem(const QComboBox *combo, const QString &text, Qt::CaseSensitivity cs) {
    // Empty text never matches, even against an empty item.
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (QString::compare(combo->itemText(i), text, cs) == 0)
            return i;
    return -1;
}

// Clearing the edit text as well leaves an editable combo showing nothing once no item is
// selected.
void selectOrEmpty(QComboBox *combo, int index) {
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(QString());
}

// Selects the item, or shows the stored text when no item stands for it.
void selectOrShow(QComboBox *combo, int index, const QString &stored) {
    // With no matching item the stored text is shown as typed text, so it is not lost from view.
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->setEditText(stored);
}

} // namespace

// The Field an entry refers to is found again by its offset from data(), which indexes
// shownValues_.
std::span<const EditorFields::Field> EditorFields::table() {
    return fields;
}

void EditorFields::build(QWidget *const (&subPages)[8], UiPlatform &platform) {
    // One slot per table entry, all empty until a show routine fills them.
    shownValues_.assign(table().size(), std::nullopt);
    // Label widths per sub-page column, from the longest caption in it.
    const QFontMetrics metrics(subPages[0]->font());
    // Indexed by a field's page and column, so both must stay below 8 and 2; the 8 pixels keep the
    // label off its control.
    int labelWidth[8][2] = {};
    for (const Field &f : fields) {
        int &w = labelWidth[f.page][f.column];
        w = std::max(w, metrics.horizontalAdvance(QString::fromLatin1(f.caption)) + 8);
    }

    // Per page and column, a field's row is the number of fields placed before it in the same page
    // and column, in table order.
    int row[8][2] = {};
    for (const Field &f : fields) {
        QWidget *page = subPages[f.page];
        const int top = firstRowTop + row[f.page][f.column]++ * rowStep;
        // Both columns get fields of one width; the labels take what their captions need.
        const int *lws = labelWidth[f.page];
        // Example: label widths 100 and 120 give (557 − 16 − 100 − 120) / 2 = 160, and a column-1
        // label starts at 8 + 100 + 160 + 16 = 284.
        const int fieldWidth = (pageInnerWidth - columnGap - lws[0] - lws[1]) / 2;
        const int left = f.column == 0 ? pageLeft : pageLeft + lws[0] + fieldWidth + columnGap;
        const int lw = lws[f.column];
        auto *label = new QLabel(QString::fromLatin1(f.caption), page);
        label->setObjectName(QStringLiteral("label") + QString::fromLatin1(f.name));
        label->setGeometry(left, top, lw, fieldHeight);
        const int width = f.narrow ? narrowWidth : fieldWidth;
        // Combo boxes get one pixel more height than line edits.
        const QRect place(left + lw, top, width, fieldHeight + (f.combo != nullptr ? 1 : 0));
        QWidget *control = nullptr;
        if (f.edit != nullptr) {
            auto *edit = new QLineEdit(page);
            // Each of the eight digit places takes a digit but may stay blank, shown as '_' while
            // typing.
            if (f.kind == FieldKind::Date)
                edit->setInputMask(QStringLiteral("00.00.0000;_"));
            // Only the ID3v1.1 line edits have a limit, and all of them have a v1 property, so
            // each such validator also refuses characters Windows-1252 lacks.
            if (f.typedLimit > 0)
                edit->setValidator(new TypedLengthValidator(f.typedLimit, f.v1 != nullptr, edit));
            // The new control is stored in the EditorFields member the table entry points to.
            this->*f.edit = edit;
            control = edit;
        } else {
            auto *combo = new QComboBox(page);
            combo->setEditable(f.kind == FieldKind::EditableCombo);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setMaxVisibleItems(16);
            this->*f.combo = combo;
            control = combo;
        }
        control->setObjectName(QString::fromLatin1(f.name));
        control->setGeometry(place);
        label->setBuddy(control);
        // The mark follows the text as the user types it.
        if (f.v2 != nullptr) {
            // f is an entry of the static table, so the reference the lambda keeps stays valid;
            // the control is the context, ending the connection with it.
            if (f.edit != nullptr)
                QObject::connect(this->*f.edit, &QLineEdit::textChanged, control, [this, &f] { refreshMark(f); });
            else
                QObject::connect(this->*f.combo, &QComboBox::currentTextChanged, control,
                                 [this, &f] { refreshMark(f); });
        }
    }
    // Runs after the loop because it fills the combo boxes the loop has just stored.
    fillPickLists();

    // The complaint keeps platform by reference, so platform must outlive these fields.
    for (QLineEdit *date : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5}) {
        setDateFieldText(date, blankDate);
        new DateFieldGuard(date, [&platform] {
            platform.beep();
            showErrorBox(platform, QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
        });
    }
}

void EditorFields::fillPickLists() {
    // The genre names are Windows-1252 bytes; both genre combos get the same converted list.
    QStringList genres;
    for (std::string_view g : Id3v1::GenreNames())
        genres << QString::fromStdString(cp1252ToUtf8(g));
    ComboBox1->addItems(genres);
    ComboBox4->addItems(genres);
    QStringList keys;
    for (const char *k : keyNames)
        keys << QString::fromLatin1(k);
    ComboBox3->addItems(keys);
    QStringList languages;
    for (const std::string &name : LanguageNames())
        languages << QString::fromStdString(cp1252ToUtf8(name));
    ComboBox2->addItems(languages);
    // No item is selected at first, so an empty tag shows empty combos.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    ComboBox3->setCurrentIndex(-1);
    ComboBox4->setCurrentIndex(-1);
}

// ---- Showing and collecting through the field table

QWidget *EditorFields::control(const Field &f) const {
    // Exactly one of edit and combo is set in each table entry.
    return f.edit != nullptr ? static_cast<QWidget *>(this->*f.edit) : this->*f.combo;
}

// Dates are left to showDates; ID3v1 entries have no v2 property and are skipped.
void EditorFields::showV2(const ID3v24 &tag) {
    for (const Field &f : table())
        if (f.v2 != nullptr && f.conversion != Conversion::Date)
            showField(f, tag.*f.v2);
}

// A date reads as its ten-character field text; the ID3v1 genre reads only as a selected item's
// text, empty when none is selected.
QString EditorFields::controlText(const Field &f) const {
    if (f.conversion == Conversion::Date)
        return dateFieldText(this->*f.edit);
    if (f.edit != nullptr)
        return (this->*f.edit)->text();
    QComboBox *combo = this->*f.combo;
    if (f.conversion == Conversion::V1Genre)
        return combo->currentIndex() < 0 ? QString() : combo->itemText(combo->currentIndex());
    return combo->currentText();
}

// A field left as shown keeps the mark its stored value had; otherwise typed text is marked only
// when it holds a character Windows-1252 lacks and the field is not a date or a language.
void EditorFields::refreshMark(const Field &f) {
    const auto &shown = shownValues_[size_t(&f - table().data())];
    const QString text = controlText(f);
    // Dates and languages are written as ASCII codes whatever is typed.
    const bool asTyped = f.conversion != Conversion::Date && f.conversion != Conversion::Language;
    const bool leftAlone = shown && shown->text == text;
    markStoredAsUnicode(control(f), leftAlone ? shown->unicode : asTyped && !fitsCp1252(text.toStdString()));
}

// Shows one stored value and records it in shownValues_, keyed by the entry's offset in the table.
void EditorFields::showField(const Field &f, const std::string &bytes) {
    const size_t index = size_t(&f - table().data());
    switch (f.conversion) {
    case Conversion::None:
        if (f.edit != nullptr)
            (this->*f.edit)->setText(fromTag(withoutFinalNul(bytes)));
        else {
            (this->*f.combo)->setCurrentIndex(-1);
            (this->*f.combo)->setEditText(fromTag(withoutFinalNul(bytes)));
        }
        break;
    // The code is looked up as a language name in the list; when no item has that name the raw
    // code is shown as text.
    case Conversion::Language:
        selectOrShow(this->*f.combo,
                     findItem(this->*f.combo, languageName(std::string(upToNul(bytes))), Qt::CaseInsensitive),
                     textUpToNul(bytes));
        break;
    case Conversion::Key:
        selectOrShow(this->*f.combo, findItem(this->*f.combo, textUpToNul(bytes), Qt::CaseInsensitive),
                     textUpToNul(bytes));
        break;
    // A genre is always shown as text with no item selected, even when an item matches it.
    case Conversion::Genre:
        (this->*f.combo)->setCurrentIndex(-1);
        (this->*f.combo)->setEditText(textUpToNul(bytes));
        break;
    // The ID3v1 genre must match an item exactly, case included; otherwise the combo shows
    // nothing.
    case Conversion::V1Genre:
        selectOrEmpty(this->*f.combo, findItem(this->*f.combo, fromTag(bytes), Qt::CaseSensitive));
        break;
    case Conversion::Date:
        break; // WriteTimeToEdit shows the dates
    }
    // What the control shows now goes back as the stored bytes while the user
    // leaves it alone, whatever the conversion made of them.
    if (f.conversion == Conversion::V1Genre)
        shownValues_[index].reset();
    else
        shownValues_[index] = ShownValue{controlText(f), bytes};
    // Only ID3v2.4 controls carry the Unicode mark.
    if (f.v2 != nullptr)
        refreshMark(f);
}

// Turns a control's text back into the bytes for its property.
std::string EditorFields::collectField(const Field &f) const {
    const QString text = controlText(f);
    // A text left alone keeps the stored bytes: those the field cannot show,
    // zero bytes, a time of day, a value the conversion does not know.
    const auto &kept = shownValues_[size_t(&f - table().data())];
    // Unchanged text returns the recorded bytes, which may differ from what converting the text
    // would give.
    if (kept && kept->text == text)
        return kept->bytes;
    // Text that Windows-1252 lacks goes into a kept frame as UTF-8 (collectKeptValues).
    if (f.v2 != nullptr && f.conversion != Conversion::Date && f.conversion != Conversion::Language &&
        !fitsCp1252(text.toStdString()))
        return {};
    switch (f.conversion) {
    case Conversion::Date:
        return toTag(timeStampFromDate(text));
    case Conversion::Language:
        return LanguageNameToCode(toTag(text));
    case Conversion::None:
    case Conversion::Key:
    case Conversion::Genre:
    case Conversion::V1Genre:
        return toTag(text);
    }
    // Reached only for a conversion value outside the enum.
    return toTag(text);
}

// Kept frames are updated first, then every ID3v2.4 property gets its collected value.
void EditorFields::collectV2(ID3v24 &tag) const {
    collectKeptValues(tag);
    for (const Field &f : table())
        if (f.v2 != nullptr)
            tag.*f.v2 = collectField(f);
}

// For each changed ID3v2.4 field, text Windows-1252 lacks replaces the value of the kept frame
// with the field's frame id; any other text empties an existing kept frame of that id, since the
// property now carries it.
void EditorFields::collectKeptValues(ID3v24 &tag) const {
    std::vector<KeptFrame> kept = tag.KeptFrames();
    bool changed = false;
    for (const Field &f : table()) {
        if (f.v2 == nullptr)
            continue;
        const auto &shown = shownValues_[size_t(&f - table().data())];
        const QString text = controlText(f);
        if (shown && shown->text == text)
            continue; // left alone: the model's bytes, or the kept frame, go back as they were
        const std::string id = frameIdOf(f.v2);
        // Dates and languages are collected as ASCII codes; the rest as typed.
        const std::string typed = text.toStdString();
        const bool asTyped = f.conversion != Conversion::Date && f.conversion != Conversion::Language;
        if (asTyped && !fitsCp1252(typed)) {
            replaceValue(kept, id, typed);
            changed = true;
        } else if (keptFrameOf(kept, id) != nullptr) {
            replaceValue(kept, id, std::string());
            changed = true;
        }
    }
    // The tag's kept frames are replaced only when at least one field changed them.
    if (changed)
        tag.SetKeptFrames(std::move(kept));
}

// The seven ID3v1.1 entries, each through collectField.
void EditorFields::collectV1(Id3v1 &tag) const {
    for (const Field &f : table())
        if (f.v1 != nullptr)
            tag.*f.v1 = collectField(f);
}

// Only the ID3v2.4 fields are cleared; the ID3v1.1 fields keep their text until showV1 overwrites
// them.
void EditorFields::clear() {
    for (const Field &f : table()) {
        if (f.v2 == nullptr)
            continue;
        if (f.conversion == Conversion::Date)
            setDateFieldText(this->*f.edit, blankDate);
        else if (f.edit != nullptr)
            (this->*f.edit)->setText(QString());
        else
            selectOrEmpty(this->*f.combo, -1);
        shownValues_[size_t(&f - table().data())].reset();
        markStoredAsUnicode(control(f), false);
    }
}

// Fills only ID3v2.4 fields whose property is empty, from a kept frame of the same frame id that
// holds text.
void EditorFields::showKept(const ID3v24 &tag) {
    for (const Field &f : table()) {
        if (f.v2 == nullptr || !(tag.*f.v2).empty())
            continue;
        const KeptFrame *frame = keptFrameOf(tag.KeptFrames(), frameIdOf(f.v2));
        const std::optional<KeptValue> value = frame ? keptValue(*frame) : std::nullopt;
        if (!value || value->text.empty())
            continue;
        const QString text = QString::fromStdString(value->text);
        // Genre, language, key and date use only the part before the first NUL; plain fields show
        // the whole text.
        const QString first = QString::fromStdString(value->text.substr(0, value->text.find('\0')));
        switch (f.conversion) {
        case Conversion::None:
            if (f.edit != nullptr) {
                (this->*f.edit)->setText(text);
            } else {
                (this->*f.combo)->setCurrentIndex(-1);
                (this->*f.combo)->setEditText(text);
            }
            break;
        case Conversion::Genre:
            (this->*f.combo)->setCurrentIndex(-1);
            (this->*f.combo)->setEditText(first);
            break;
        case Conversion::Language:
            selectOrShow(this->*f.combo,
                         findItem(this->*f.combo, languageName(utf8ToCp1252(first.toStdString())), Qt::CaseInsensitive),
                         first);
            break;
        case Conversion::Key:
            selectOrShow(this->*f.combo, findItem(this->*f.combo, first, Qt::CaseInsensitive), first);
            break;
        case Conversion::Date:
            showDate(this->*f.edit, utf8ToCp1252(first.toStdString()));
            break;
        case Conversion::V1Genre:
            break;
        }
        // Recorded without stored bytes: left alone, the field collects as empty and
        // collectKeptValues skips it, so the kept frame goes back unchanged.
        shownValues_[size_t(&f - table().data())] =
            ShownValue{controlText(f), std::string(), true, value->encoding != 0};
        refreshMark(f);
    }
}

void EditorFields::showV1(const Id3v1 &tag) {
    for (const Field &f : table())
        if (f.v1 != nullptr)
            showField(f, tag.*f.v1);
}

// The whole stamp is recorded, so a stamp with more than the field shows, such as a time of day,
// is written back unchanged unless the date is edited.
void EditorFields::showDates(const ID3v24 &tag) {
    for (const Field &f : table()) {
        if (f.conversion != Conversion::Date)
            continue;
        showDate(this->*f.edit, tag.*f.v2);
        shownValues_[size_t(&f - table().data())] = ShownValue{controlText(f), tag.*f.v2};
        refreshMark(f);
    }
}

// Copies track number, title, artist, year and album into the ID3v1.1 fields and returns the
// captions of the values not copied.
QStringList EditorFields::copyToV1() {
    // The ID3v1.1 block stores one byte a character, as its fields refuse
    // typed characters that Windows-1252 lacks: a value holding any is not
    // copied, rather than stored with those characters lost.
    QStringList refused;
    const auto copy = [&](QLineEdit *to, const QString &text, const char *caption) {
        if (fitsCp1252(text.toStdString()))
            to->setText(text);
        else
            refused << QString::fromLatin1(caption);
    };
    copy(Edit42, Edit4->text(), "Track no.");
    copy(Edit43, Edit1->text(), "Title");
    copy(Edit44, Edit17->text(), "Artist");
    // The year of the "Relase Time" field is characters 6 to 9: "17.05.2003" gives "2003"; a blank
    // year gives four spaces.
    copy(Edit45, dateFieldText(MaskEdit2).mid(6, 4), "Year");
    copy(Edit46, Edit3->text(), "Album");
    // Case is ignored here; with no matching item the index -1 leaves no genre selected.
    ComboBox4->setCurrentIndex(findItem(ComboBox4, ComboBox1->currentText(), Qt::CaseInsensitive));
    return refused;
}

void EditorFields::copyFromV1() {
    Edit4->setText(Edit42->text());
    Edit1->setText(Edit43->text());
    Edit17->setText(Edit44->text());
    Edit3->setText(Edit46->text());
    // Day and month become 01: "2003" gives "01.01.2003"; a short year such as "99" is padded with
    // blanks to "01.01.99  ", and anything beyond ten characters is cut.
    QString date = QStringLiteral("01.01.") + Edit45->text();
    if (date.size() < 10)
        date += QString(10 - date.size(), u' ');
    setDateFieldText(MaskEdit2, date.left(10));
    const QString genre = ComboBox4->currentIndex() < 0 ? QString() : ComboBox4->currentText();
    // Here the genre must match exactly, case included; otherwise the ID3v2.4 genre is cleared.
    selectOrEmpty(ComboBox1, findItem(ComboBox1, genre, Qt::CaseSensitive));
}

} // namespace tagvane
