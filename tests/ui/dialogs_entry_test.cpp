/*
 * Checks TForm2, the dialog that adds or edits a lyric, comment, user text, user URL or terms of
 * use, and the helpers that turn text between file, text box and tag form. Each test has its own
 * ScriptedPlatform, a TForm2 built on it and a temporary folder. Clicks and typing are queued with
 * whenShown before execute is called; they run while the dialog is up and decide whether execute
 * returns an Entry or nothing. setup, collect and importText are also called directly, without the
 * dialog being shown. The platform answers file picks from fileAnswers and records openFile and
 * message calls for later checks.
 */
#include "dialog_fixture.h"

#include "support/files.h"
#include "ui/addlang.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tagvane;
using tagvane::testing::typeText;
using tagvane::testing::whenShown;
using Mode = TForm2::Mode;
using namespace std::string_literals;

namespace {

// Fixture whose members are built in the order declared, so the platform exists before the dialog
// that is given it.
class EntryDialog : public ::testing::Test {
protected:
    // Gives scripted answers to the dialog's file picks and records each call it gets.
    ScriptedPlatform platform;
    // Built from the platform, so it must stay declared after it.
    TForm2 dialog{platform};
    // Holds the files written for import tests and goes away with the fixture.
    QTemporaryDir dir;

    // Looks up a label by its object name, so the test does not depend on how the dialog lays out
    // its labels.
    QLabel *label(const char *name) const { return dialog.findChild<QLabel *>(QString::fromLatin1(name)); }

    // Selects a language by the name shown in the list; findText gives -1 for a name not listed,
    // which fails the assertion. Because the helper returns void, ASSERT_GE ends only the helper,
    // not the test.
    void pickLanguage(const char *name) {
        const int index = dialog.languageCombo()->findText(QString::fromUtf8(name));
        ASSERT_GE(index, 0) << name;
        dialog.languageCombo()->setCurrentIndex(index);
    }

    // The shown name, e.g. "English", not the three-letter code that is stored.
    QString pickedLanguage() const { return dialog.languageCombo()->currentText(); }

    // Writes the bytes unchanged and returns the path, ready to be put in fileAnswers.
    QString textFile(const char *name, const QByteArray &content) const {
        const QString path = dir.filePath(QString::fromLatin1(name));
        tagtest::writeFile(path.toStdString(), content.toStdString());
        return path;
    }
};

} // namespace

// Checks each mode's title, text label and confirm button, and which of the description and
// language fields it shows.
TEST_F(EntryDialog, EachModeSetsTitleLabelsAndFields) {
    struct Case {
        Mode mode;
        const char *title;
        const char *textLabel;
        const char *confirm;
        bool description;
        bool language;
    };
    // Terms of use are the only modes without a description; user text and user URL are the only
    // modes without a language.
    const Case cases[] = {
        {Mode::AddLyric, "Add Lyric", "Lyric:", "Add", true, true},
        {Mode::AddComment, "Add Comment", "Commet:", "Add", true, true},
        {Mode::AddUserText, "Add User Defined Text", "Text:", "Add", true, false},
        {Mode::AddUserUrl, "Add User Defined URL", "URL:", "Add", true, false},
        {Mode::AddTerms, "Add Terms Of Use", "Terms Of Use:", "Add", false, true},
        {Mode::EditLyric, "Edit Lyric", "Lyric:", "Edit", true, true},
        {Mode::EditComment, "Edit Comment", "Comment:", "Edit", true, true},
        {Mode::EditUserText, "Edit User Defined Text", "Text:", "Edit", true, false},
        {Mode::EditUserUrl, "Edit User Defined URL", "Url:", "Edit", true, false},
        {Mode::EditTerms, "Edit Terms Of Use", "Terms OF Use:", "Edit", false, true},
    };
    // Size and the labels and buttons shared by all modes are checked once, before any mode has
    // been set.
    EXPECT_EQ(dialog.size(), QSize(564, 256));
    EXPECT_EQ(label("descriptionLabel")->text(), QStringLiteral("Description:"));
    EXPECT_EQ(label("languageLabel")->text(), QStringLiteral("Language:"));
    EXPECT_EQ(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.importButton()->text(), QStringLiteral("Import"));
    // All cases run on the same dialog, so each mode is checked after switching from the mode
    // before it, not only on a fresh dialog.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        dialog.setup(c.mode, {"d\0"s, "eng", "t"});
        EXPECT_EQ(dialog.windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(label("textLabel")->text(), QString::fromLatin1(c.textLabel));
        EXPECT_EQ(dialog.confirmButton()->text(), QString::fromLatin1(c.confirm));
        // Uses isHidden rather than isVisible because the dialog is never shown here: isVisible
        // would be false for every field, whereas isHidden reflects only the field's own hide or
        // show.
        EXPECT_EQ(!dialog.descriptionEdit()->isHidden(), c.description);
        EXPECT_EQ(!label("descriptionLabel")->isHidden(), c.description);
        EXPECT_EQ(!dialog.languageCombo()->isHidden(), c.language);
        EXPECT_EQ(!label("languageLabel")->isHidden(), c.language);
    }
}

// The list cannot be edited, so only listed names can be picked.
TEST_F(EntryDialog, LanguageListHoldsTheNameListInOrder) {
    QComboBox *combo = dialog.languageCombo();
    EXPECT_FALSE(combo->isEditable());
    ASSERT_EQ(combo->count(), 427);
    // Names with two codes stand twice, side by side.
    int doubles = 0;
    // Counts each entry equal to the one before it, so a name listed twice in a row adds one.
    for (int i = 1; i < combo->count(); ++i)
        if (combo->itemText(i) == combo->itemText(i - 1))
            ++doubles;
    EXPECT_EQ(doubles, 25);
    EXPECT_GE(combo->findText(QStringLiteral("English")), 0);
}

// In Add mode the dialog starts empty whatever was shown before, and it stores the typed entry in
// Windows-1252 unless some character needs UTF-8.
TEST_F(EntryDialog, AddCommentTypedByTheUser) {
    struct Case {
        QString lastLine;
        bool utf8;
        std::string description, text;
    } cases[] = {
        // Windows-1252 bytes, CR LF between lines, none at the end.
        {QStringLiteral("second"), false, "Caf\xE9 notes\0"s, "first \x80 line\r\nsecond"},
        // A character the code page lacks: the whole entry in UTF-8.
        {QStringLiteral("second \u03a9"), true, "Caf\xC3\xA9 notes\0"s, "first \xE2\x82\xAC line\r\nsecond \xCE\xA9"},
    };
    // Case one: é and € both exist in Windows-1252 (0xE9 and 0x80), so utf8 is false. Case two: Ω
    // does not, so é becomes C3 A9, € becomes E2 82 AC, and utf8 is true.
    for (const Case &c : cases) {
        // Fills every field first, so the emptiness checks below show that Add mode clears them.
        dialog.setup(Mode::EditLyric, {"old\0"s, "deu", "old text"});
        std::optional<TForm2::Entry> stored;
        whenShown(dialog, [&] {
            EXPECT_TRUE(dialog.descriptionEdit()->text().isEmpty());
            EXPECT_EQ(dialog.languageCombo()->currentIndex(), -1);
            EXPECT_TRUE(dialog.textEdit()->toPlainText().isEmpty());
            typeText(dialog.descriptionEdit(), QStringLiteral("Caf\u00e9 notes"));
            pickLanguage("English");
            typeText(dialog.textEdit(), QStringLiteral("first \u20ac line"));
            // Return inside the text box starts a new line, which is stored as CR LF.
            QTest::keyClick(dialog.textEdit(), Qt::Key_Return);
            typeText(dialog.textEdit(), c.lastLine);
            QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        });
        // Runs the queued actions once the dialog is shown; the confirm click makes it return the
        // entry.
        stored = dialog.execute(Mode::AddComment);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->utf8, c.utf8);
        // The stored description ends in a NUL.
        EXPECT_EQ(stored->description, c.description);
        // The stored language is the code of the picked name, "eng" for English.
        EXPECT_EQ(stored->language, "eng");
        EXPECT_EQ(stored->text, c.text);
    }
}

// Cancel, close() and Escape each end the dialog with no entry.
TEST_F(EntryDialog, CancelAndCloseStoreNothing) {
    whenShown(dialog, [&] {
        // Text typed before cancelling must not be stored.
        typeText(dialog.descriptionEdit(), QStringLiteral("x"));
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.execute(Mode::AddLyric));

    whenShown(dialog, [&] { dialog.close(); });
    // Edit mode with an entry passed in still stores nothing when closed.
    EXPECT_FALSE(dialog.execute(Mode::EditComment, {"a\0"s, "eng", "b"}));

    whenShown(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    EXPECT_FALSE(dialog.execute(Mode::AddTerms));
}

// An entry confirmed without a change comes back as shown in the rows below.
TEST_F(EntryDialog, EditShowsTheEntryAndStoresItBack) {
    struct Case {
        const char *what;
        Mode mode;
        TForm2::Entry entry;
        QString description, language, text; // as shown
        TForm2::Entry stored;                // confirmed without a change
    };
    // Rows worth noting: "spa" shows Spanish and is stored as its first code, "esl"; an unknown
    // code selects nothing and stores ""; LF, CR and CR LF are all shown as LF and all stored as
    // CR LF; text and description end at their first NUL, and the description gets its NUL back; a
    // description without a NUL gains one; Windows-1252 bytes are decoded for display and stored
    // again byte for byte; terms store no description.
    const Case cases[] = {
        {"comment in English",
         Mode::EditComment,
         {"Desc\0"s, "eng", "Hello"},
         QStringLiteral("Desc"),
         QStringLiteral("English"),
         QStringLiteral("Hello"),
         {"Desc\0"s, "eng", "Hello"}},
        // "spa" shows Spanish, whose first code is "esl".
        {"name with two codes",
         Mode::EditLyric,
         {"D\0"s, "spa", "x"},
         QStringLiteral("D"),
         QStringLiteral("Spanish"),
         QStringLiteral("x"),
         {"D\0"s, "esl", "x"}},
        {"unknown code",
         Mode::EditComment,
         {"D\0"s, "zz!", "x"},
         QStringLiteral("D"),
         QString(),
         QStringLiteral("x"),
         {"D\0"s, "", "x"}},
        {"bare line feeds and CRs",
         Mode::EditLyric,
         {"\0"s, "eng", "a\nb\rc\r\nd\r\n"},
         QString(),
         QStringLiteral("English"),
         QStringLiteral("a\nb\nc\nd\n"),
         {"\0"s, "eng", "a\r\nb\r\nc\r\nd\r\n"}},
        {"NUL in text and description",
         Mode::EditComment,
         {"ab\0cd\0"s, "eng", "one\0two"s},
         QStringLiteral("ab"),
         QStringLiteral("English"),
         QStringLiteral("one"),
         {"ab\0"s, "eng", "one"}},
        {"description without NUL",
         Mode::EditUserText,
         {"plain", "", "value"},
         QStringLiteral("plain"),
         QString(),
         QStringLiteral("value"),
         {"plain\0"s, "", "value"}},
        {"Windows-1252 bytes",
         Mode::EditUserUrl,
         {"\xE9\x80\0"s, "", "http://x/\xFC"},
         QStringLiteral("\u00e9\u20ac"),
         QString(),
         QStringLiteral("http://x/\u00fc"),
         {"\xE9\x80\0"s, "", "http://x/\xFC"}},
        {"terms",
         Mode::EditTerms,
         {"ignored\0"s, "fra", "T"},
         QString(),
         QStringLiteral("French"),
         QStringLiteral("T"),
         {"", "fra", "T"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that no case starts with the description of the case before.
        dialog.descriptionEdit()->clear();
        std::optional<TForm2::Entry> stored;
        whenShown(dialog, [&] {
            // Terms hide the description and leave its old content in place, so there is nothing
            // to check.
            if (c.mode != Mode::EditTerms) {
                EXPECT_EQ(dialog.descriptionEdit()->text(), c.description);
            }
            // User text and URL modes hide the language list.
            if (c.mode != Mode::EditUserText && c.mode != Mode::EditUserUrl) {
                EXPECT_EQ(pickedLanguage(), c.language);
            }
            EXPECT_EQ(dialog.textEdit()->toPlainText(), c.text);
            QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        });
        stored = dialog.execute(c.mode, c.entry);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->description, c.stored.description);
        EXPECT_EQ(stored->language, c.stored.language);
        EXPECT_EQ(stored->text, c.stored.text);
    }
}

// Hidden fields keep whatever they showed last, but collect does not take their values.
TEST_F(EntryDialog, HiddenFieldsKeepTheirContentAndAreNotUsed) {
    // Terms: the description is emptied when adding, left alone when editing.
    dialog.setup(Mode::EditComment, {"kept\0"s, "eng", "c"});
    // Edit terms does not touch the description left by the comment edit.
    dialog.setup(Mode::EditTerms, {"other\0"s, "deu", "t"});
    EXPECT_EQ(dialog.descriptionEdit()->text(), QStringLiteral("kept"));
    // collect builds the entry from the fields without showing the dialog; for terms the
    // description is always empty.
    EXPECT_EQ(dialog.collect().description, "");
    dialog.setup(Mode::AddTerms);
    EXPECT_TRUE(dialog.descriptionEdit()->text().isEmpty());
    const TForm2::Entry empty = dialog.collect();
    EXPECT_EQ(empty.description, "");
    EXPECT_EQ(empty.language, "");
    EXPECT_EQ(empty.text, "");

    // User texts after a lyrics edit: empty description, no language list, and
    // the language picked before is not stored.
    dialog.setup(Mode::EditLyric, {"l\0"s, "eng", "lyric"});
    dialog.setup(Mode::AddUserText);
    EXPECT_TRUE(dialog.descriptionEdit()->text().isEmpty());
    EXPECT_TRUE(dialog.languageCombo()->isHidden());
    // The hidden list still shows the language picked for the lyric.
    EXPECT_EQ(pickedLanguage(), QStringLiteral("English"));
    EXPECT_EQ(dialog.collect().language, "");
    // An empty description, stored with its ending NUL.
    EXPECT_EQ(dialog.collect().description, "\0"s);
}

// An import replaces only the text; line breaks become CR LF and the text is stored in
// Windows-1252 when it fits.
TEST_F(EntryDialog, ImportReplacesTheTextWithCrLfLineBreaks) {
    dialog.setImportFolder(dir.path());
    const QString utf8 = textFile("utf8.txt", "Gr\xC3\xBC\xC3\x9F"
                                              "e\r\nzwei\ndrei\rvier\n");
    const QString bom = textFile("bom.txt", "\xEF\xBB\xBF"
                                            "caf\xC3\xA9");
    const QString latin = textFile("latin.txt", "caf\xE9\n\x80");
    // Each openFile call takes the next answer: the first import gets utf8, the next two get bom
    // and latin.
    platform.fileAnswers = {utf8, bom, latin};

    std::optional<TForm2::Entry> stored;
    whenShown(dialog, [&] {
        typeText(dialog.descriptionEdit(), QStringLiteral("desc"));
        pickLanguage("German");
        typeText(dialog.textEdit(), QStringLiteral("replaced"));
        QTest::mouseClick(dialog.importButton(), Qt::LeftButton);
        // The other fields stay as they were.
        EXPECT_EQ(dialog.descriptionEdit()->text(), QStringLiteral("desc"));
        EXPECT_EQ(pickedLanguage(), QStringLiteral("German"));
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
    });
    stored = dialog.execute(Mode::AddLyric);
    ASSERT_TRUE(stored);
    // ü and ß fit Windows-1252 (0xFC and 0xDF), so the UTF-8 file is stored in that code page, and
    // its LF, CR and CR LF breaks all become CR LF.
    EXPECT_EQ(stored->text, "Gr\xFC\xDF"
                            "e\r\nzwei\r\ndrei\r\nvier\r\n");
    EXPECT_EQ(stored->description, "desc\0"s);
    EXPECT_EQ(stored->language, "deu");
    // The path the user picked is kept after the import.
    EXPECT_EQ(dialog.lastImportedFile(), utf8);

    dialog.setup(Mode::AddComment);
    // Called directly, with no shown dialog, to import the file with the byte order mark.
    dialog.importText();
    EXPECT_EQ(dialog.collect().text, "caf\xE9"); // byte order mark dropped
    dialog.importText();
    // E9 0A 80 is not UTF-8, so each byte is read as Windows-1252 (é, line feed, €) and stored
    // again as E9, CR LF, 80.
    EXPECT_EQ(dialog.collect().text, "caf\xE9\r\n\x80"); // not UTF-8: read as Windows-1252

    // The first import starts in the given folder; later ones where the last pick was.
    const auto requests = platform.callsOf(QStringLiteral("openFile"));
    ASSERT_EQ(requests.size(), 3u);
    // The first request opens the folder given to setImportFolder, with no file name and no
    // filter.
    EXPECT_EQ(requests[0].file.initialFolder, dir.path());
    EXPECT_TRUE(requests[0].file.fileName.isEmpty());
    EXPECT_TRUE(requests[0].file.filter.isEmpty());
    EXPECT_EQ(requests[2].file.initialFolder, dir.path());
    // The third request offers the file picked by the second.
    EXPECT_EQ(requests[2].file.fileName, QStringLiteral("bom.txt"));
}

// Each of the three file answers fails a different way, and in every case the text stays as it
// was.
TEST_F(EntryDialog, ImportCancelledOrFailingLeavesTheTextAlone) {
    dialog.setup(Mode::EditComment, {"d\0"s, "eng", "keep me"});
    platform.fileAnswers = {std::nullopt, dir.filePath(QStringLiteral("no/such/file.txt")), dir.path()};

    dialog.importText(); // cancelled
    EXPECT_EQ(dialog.textEdit()->toPlainText(), QStringLiteral("keep me"));
    // A cancelled pick shows no message.
    EXPECT_TRUE(platform.callsOf(QStringLiteral("message")).empty());

    dialog.importText(); // a missing file
    EXPECT_EQ(dialog.textEdit()->toPlainText(), QStringLiteral("keep me"));
    const auto *box = platform.lastMessage();
    ASSERT_NE(box, nullptr);
    // The error box shows the program's name and version as its title.
    EXPECT_EQ(box->message.title, QStringLiteral("Tagvane v. 1.2"));
    EXPECT_EQ(box->message.icon, UiPlatform::Icon::Error);
    EXPECT_TRUE(box->message.text.startsWith(QStringLiteral("Cannot open file"))) << box->message.text.toStdString();
    EXPECT_TRUE(box->message.text.contains(QStringLiteral("file.txt")));

    dialog.importText(); // a folder, not a file
    EXPECT_EQ(dialog.textEdit()->toPlainText(), QStringLiteral("keep me"));
    // A folder gives the same error as a missing file, so a second message is recorded.
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 2u);
}

// Checks the text helpers on their own, without a dialog.
TEST(TextBoxText, DecodingAndLineBreaks) {
    EXPECT_EQ(decodeTextFile("plain"), QStringLiteral("plain"));
    EXPECT_EQ(decodeTextFile("\xC3\xA9"), QStringLiteral("\u00e9"));
    // A lone C3 is incomplete UTF-8, so the bytes are read as Windows-1252 and C3 gives Ã.
    EXPECT_EQ(decodeTextFile("\xC3"), QStringLiteral("\u00c3")); // cut-off UTF-8 is not UTF-8
    EXPECT_EQ(decodeTextFile("\xE9t\xE9"), QStringLiteral("\u00e9t\u00e9"));
    // CR, LF and CR LF each become one CR LF; "\n\r" gives two line breaks, not one.
    EXPECT_EQ(withCrLf(QStringLiteral("a\rb\nc\r\nd\n\re")), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
    // The paragraph and line separators that can come out of the text box both become CR LF.
    EXPECT_EQ(boxTextForTag(QStringLiteral("a\u2029b\u2028c")), "a\r\nb\r\nc");
    // CR LF becomes LF for the box, and the text ends at the first NUL, so "z" is dropped.
    EXPECT_EQ(tagTextForBox("x\r\ny\0z"s), QStringLiteral("x\ny"));
}
