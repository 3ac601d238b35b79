/*
 * Runs the modal text dialog for lyrics, comments, user-defined text and URLs, and terms of use,
 * and provides text conversions that the picture dialog also uses. The mode selects a row of the
 * layout table, which sets the captions and decides whether the description and language fields
 * are shown. execute calls setup, which fills the fields through showEntry and takes a snapshot
 * with collect, then runs exec, then calls collect again on acceptance. Text moves between CRLF
 * breaks in the tag, LF breaks in the box and the document's separator characters, and it stays
 * Windows-1252 unless a character needs UTF-8.
 */
#include "ui/addlang.h"

#include "platform/codepage.h"

#include "languages/languages.h"
#include "platform/fileio.h"
#include "ui/tagtext.h"
#include "ui/unicodemark.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextDocument>

#include <array>

namespace tagvane {

namespace {

using Mode = TForm2::Mode;

// How each mode sets the dialog up. Captions are the program's own, typos included.
struct ModeLayout {
    Mode mode;
    const char *title;
    const char *textLabel;
    const char *confirm;
    bool edit;
    bool description; // the description field is shown
    bool language;    // the language pick list is shown
};

// Holds one row per Mode value; layoutOf searches the rows in order.
constexpr std::array<ModeLayout, 10> modeTable{{
    {Mode::AddLyric, "Add Lyric", "Lyric:", "Add", false, true, true},
    {Mode::AddComment, "Add Comment", "Commet:", "Add", false, true, true},
    {Mode::AddUserText, "Add User Defined Text", "Text:", "Add", false, true, false},
    {Mode::AddUserUrl, "Add User Defined URL", "URL:", "Add", false, true, false},
    {Mode::AddTerms, "Add Terms Of Use", "Terms Of Use:", "Add", false, false, true},
    {Mode::EditLyric, "Edit Lyric", "Lyric:", "Edit", true, true, true},
    {Mode::EditComment, "Edit Comment", "Comment:", "Edit", true, true, true},
    {Mode::EditUserText, "Edit User Defined Text", "Text:", "Edit", true, true, false},
    {Mode::EditUserUrl, "Edit User Defined URL", "Url:", "Edit", true, true, false},
    {Mode::EditTerms, "Edit Terms Of Use", "Terms OF Use:", "Edit", true, false, true},
}};

const ModeLayout &layoutOf(Mode mode) {
    for (const auto &layout : modeTable)
        if (layout.mode == mode)
            return layout;
    // A mode with no row gets the first row, the Add Lyric layout.
    return modeTable[0];
}

// Line breaks as the text box holds them: one LF each.
QString withLf(const QString &text) {
    QString out = text;
    // CRLF is replaced first so that each pair becomes one LF; replacing lone CRs first would turn
    // "\r\n" into two breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace

QString tagTextForBox(const std::string &bytes) {
    // The value is cut at the first NUL, so a terminated tag value shows without its terminator.
    return withLf(textUpToNul(bytes));
}

std::string boxTextForTag(const QString &text) {
    // The document separates its lines by paragraph separators (and line
    // separators for soft breaks); neither exists in Windows-1252.
    QString out = text;
    out.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    out.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    // Passing through withCrLf makes every break a CRLF pair; for example "a\nb\rc" becomes
    // "a\r\nb\r\nc" before the conversion to tag bytes.
    return toTag(withCrLf(out));
}

QString withCrLf(const QString &text) {
    // Normalizing to LF first keeps an existing CRLF from becoming CR CR LF.
    QString out = withLf(text);
    out.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return out;
}

QString decodeTextFile(const QByteArray &content) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(content);
    if (!utf8.hasError()) {
        // A leading byte-order mark decodes to U+FEFF and is dropped so that it does not reach the
        // tag text.
        if (decoded.startsWith(QChar(0xFEFF)))
            return decoded.mid(1);
        return decoded;
    }
    // Content that is not valid UTF-8 is read as tag bytes instead, so a file with single-byte
    // accented letters still imports.
    return fromTag(content.toStdString());
}

void showErrorBox(UiPlatform &platform, const QString &text) {
    UiPlatform::MessageRequest request;
    request.title = applicationTitle();
    request.text = text;
    request.icon = UiPlatform::Icon::Error;
    platform.message(request);
}

TForm2::TForm2(UiPlatform &platform, QWidget *parent) : QDialog(parent), platform_(platform) {
    setObjectName(QStringLiteral("TForm2"));
    setFixedSize(564, 256);
    setModal(true);

    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    descriptionLabel_ = new QLabel(QStringLiteral("Description:"), this);
    named(descriptionLabel_, "descriptionLabel")->setGeometry(8, 8, 265, 16);
    descriptionEdit_ = new QLineEdit(this);
    named(descriptionEdit_, "descriptionEdit")->setGeometry(8, 24, 265, 22);
    languageLabel_ = new QLabel(QStringLiteral("Language:"), this);
    named(languageLabel_, "languageLabel")->setGeometry(288, 8, 268, 16);
    languageCombo_ = new QComboBox(this);
    named(languageCombo_, "languageCombo")->setGeometry(288, 24, 268, 22);
    languageCombo_->setEditable(false);
    // languageNames_ keeps the tag-side names in combo order, so a combo index maps back to a name
    // without converting the displayed text.
    for (const auto &name : LanguageNames()) {
        languageNames_.push_back(name);
        languageCombo_->addItem(fromTag(name));
    }
    languageCombo_->setCurrentIndex(-1);
    textLabel_ = new QLabel(this);
    named(textLabel_, "textLabel")->setGeometry(8, 54, 548, 16);
    textEdit_ = new QPlainTextEdit(this);
    named(textEdit_, "textEdit")->setGeometry(8, 70, 548, 142);
    confirmButton_ = new QPushButton(QStringLiteral("Add"), this);
    named(confirmButton_, "confirmButton")->setGeometry(8, 222, 75, 25);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    named(cancelButton_, "cancelButton")->setGeometry(90, 222, 75, 25);
    importButton_ = new QPushButton(QStringLiteral("Import"), this);
    named(importButton_, "importButton")->setGeometry(481, 222, 75, 25);

    // Return confirms from the one-line field; on a focused button it presses
    // that button. In the text box it starts a new line, so Ctrl+Return
    // confirms from there. Escape cancels (QDialog).
    confirmButton_->setDefault(true);
    // Ctrl is combined with both the main Return key and the keypad Enter; click emits clicked,
    // which runs accept.
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *confirmKey = new QShortcut(key, this);
        connect(confirmKey, &QShortcut::activated, confirmButton_, &QPushButton::click);
    }
    confirmButton_->setToolTip(QStringLiteral("Return, or Ctrl+Return in the text box"));

    connect(confirmButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(importButton_, &QPushButton::clicked, this, &TForm2::importText);
    connect(descriptionEdit_, &QLineEdit::textChanged, this, &TForm2::refreshMarks);
    connect(textEdit_, &QPlainTextEdit::textChanged, this, &TForm2::refreshMarks);
    connect(languageCombo_, &QComboBox::currentIndexChanged, this, &TForm2::refreshMarks);
}

void TForm2::setup(Mode mode, const Entry &entry) {
    // showEntry sets mode_ first, so the snapshot below is collected with the new mode's layout.
    showEntry(mode, entry);
    setUpAs_ = collect();
    // Only edit modes carry a stored encoding, so an added entry never starts marked.
    storedAsUnicode_ = layoutOf(mode).edit && entry.storedAsUnicode;
    // Recomputed here because the signals fired while showEntry filled the fields compared against
    // the old snapshot.
    refreshMarks();
}

void TForm2::refreshMarks() {
    const Entry now = collect();
    // Both fields share one mark because a single flag decides the encoding of both.
    const bool marked = now.utf8 || (storedAsUnicode_ && now == setUpAs_);
    markStoredAsUnicode(descriptionEdit_, marked);
    markStoredAsUnicode(textEdit_, marked);
}

void TForm2::showEntry(Mode mode, const Entry &entry) {
    mode_ = mode;
    const ModeLayout &layout = layoutOf(mode);
    setWindowTitle(QString::fromLatin1(layout.title));
    textLabel_->setText(QString::fromLatin1(layout.textLabel));
    confirmButton_->setText(QString::fromLatin1(layout.confirm));
    descriptionLabel_->setVisible(layout.description);
    descriptionEdit_->setVisible(layout.description);
    languageLabel_->setVisible(layout.language);
    languageCombo_->setVisible(layout.language);

    // A hidden field keeps what it held, except that adding always starts
    // with an empty description.
    if (!layout.edit) {
        descriptionEdit_->clear();
        if (layout.language)
            languageCombo_->setCurrentIndex(-1);
        textEdit_->clear();
        return;
    }
    if (layout.description)
        descriptionEdit_->setText(entry.utf8 ? QString::fromStdString(std::string(upToNul(entry.description)))
                                             : textUpToNul(entry.description));
    if (layout.language) {
        // An unknown code gives an empty name, so index stays -1 and no language is shown.
        const std::string name = LanguageCodeToName(entry.language);
        int index = -1;
        if (!name.empty())
            for (size_t i = 0; i < languageNames_.size() && index < 0; ++i)
                if (languageNames_[i] == name)
                    index = static_cast<int>(i);
        languageCombo_->setCurrentIndex(index);
    }
    textEdit_->setPlainText(entry.utf8 ? withLf(QString::fromStdString(std::string(upToNul(entry.text))))
                                       : tagTextForBox(entry.text));
}

TForm2::Entry TForm2::collect() const {
    const ModeLayout &layout = layoutOf(mode_);
    Entry out;
    // toRawText keeps the document's paragraph and line separators; they become LF here so that
    // the Windows-1252 test sees ordinary breaks.
    QString text = textEdit_->document()->toRawText();
    text.replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
    text.replace(QChar(QChar::LineSeparator), QLatin1Char('\n'));
    const QString description = layout.description ? descriptionEdit_->text() : QString();
    // One flag covers both fields: a single character outside Windows-1252 in either field
    // switches the description and the text to UTF-8.
    out.utf8 = !fitsCp1252(description.toStdString()) || !fitsCp1252(text.toStdString());
    // A hidden description stays an empty string with no NUL, while a shown one, even when empty,
    // becomes a single NUL.
    if (layout.description)
        out.description = (out.utf8 ? description.toStdString() : toTag(descriptionEdit_->text())) + '\0';
    if (layout.language) {
        const int index = languageCombo_->currentIndex();
        if (index >= 0 && static_cast<size_t>(index) < languageNames_.size())
            out.language = LanguageNameToCode(languageNames_[static_cast<size_t>(index)]);
    }
    // The text gets CRLF breaks in both encodings but, unlike the description, no terminating NUL.
    out.text = out.utf8 ? withCrLf(text).toStdString() : boxTextForTag(textEdit_->document()->toRawText());
    return out;
}

namespace {

class DeselectOnShow : public QObject {
public:
    explicit DeselectOnShow(QLineEdit *edit) : QObject(edit), edit_(edit) { edit->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // On the first focus-in the filter removes itself, lets the line edit handle the event,
        // then clears the selection and moves the cursor to the end; returning true keeps the
        // event from being handled twice.
        if (watched == edit_ && event->type() == QEvent::FocusIn) {
            edit_->removeEventFilter(this);
            edit_->event(event);
            edit_->deselect();
            edit_->end(false);
            // deleteLater is used because the object is still inside its own eventFilter call.
            deleteLater();
            return true;
        }
        return false;
    }

private:
    QLineEdit *edit_;
};

} // namespace

void keepCursorAtEnd(QLineEdit *edit) {
    new DeselectOnShow(edit);
}

void TForm2::showEvent(QShowEvent *event) {
    // Every showing starts typing in the first text field, never on the
    // button used last, where a Space would press it again.
    QWidget *first = descriptionEdit_->isVisibleTo(this) ? static_cast<QWidget *>(descriptionEdit_) : textEdit_;
    first->setFocus(Qt::OtherFocusReason);
    confirmButton_->setDefault(true);
    QDialog::showEvent(event);
    if (first == descriptionEdit_)
        keepCursorAtEnd(descriptionEdit_);
}

std::optional<TForm2::Entry> TForm2::execute(Mode mode, const Entry &entry) {
    setup(mode, entry);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return collect();
}

void TForm2::importText() {
    const auto request = UiPlatform::FileRequest::reopening(QStringLiteral("Import"), importFolder_, lastImportedFile_);
    const std::optional<QString> picked = platform_.openFile(request);
    if (!picked)
        return;
    // Recorded before reading, so the next Import reopens at this file even when reading fails.
    lastImportedFile_ = *picked;
    QByteArray content;
    try {
        content = QByteArray::fromStdString(readWholeFile(picked->toUtf8().toStdString()));
    } catch (const InOutError &e) {
        showErrorBox(platform_, QString::fromLocal8Bit(e.what()));
        // A failed read leaves the text box as it was.
        return;
    }
    // The imported text replaces the whole content of the box.
    textEdit_->setPlainText(withLf(decodeTextFile(content)));
}

} // namespace tagvane
