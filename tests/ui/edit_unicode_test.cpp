// Values stored as UTF-16 or UTF-8 by another program: shown in their fields
// and lists, marked, written back byte for byte when left alone, edited,
// removed, and read back by TagLib and mutagen.

#include "edit_fixture.h"
#include "support/mutagen.h"

#include "ui/keptframesdialog.h"
#include "ui/unicodemark.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSet>
#include <QTimer>

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/privateframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tstring.h>

// Failures show texts as text, not as lists of 2-byte objects.
static void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

namespace tagvane::testing {
namespace {

using TagLib::String;

// Polish and Japanese: U+0141 U+00F3 U+0064 U+017A, U+65E5 U+672C.
const QString PolishJapanese = QStringLiteral("\u0141\u00f3d\u017a \u65e5\u672c");
const QString Greek = QStringLiteral("Zo\u00eb \u03a9mega");
const QString JapaneseComment = QStringLiteral("\u30b3\u30e1\u30f3\u30c8");
const QString PolishValue = QStringLiteral("\u015bwietny");

String utf8(const QString &s) {
    return String(s.toStdString(), String::UTF8);
}

QString fromTagLib(const String &s) {
    return QString::fromStdString(s.to8Bit(true));
}

// One frame as the file holds it: ID, the two flag bytes, content.
struct RawFrame {
    QByteArray id, flags, content;
    bool operator==(const RawFrame &) const = default;
};

void PrintTo(const RawFrame &f, std::ostream *os) {
    *os << f.id.toStdString() << ", flags " << f.flags.toHex().toStdString() << ": "
        << f.content.toHex(' ').toStdString();
}

// The frames of a version 2.3 or 2.4 tag: 2.4 frame sizes are synchsafe.
QList<RawFrame> rawFrames(const QByteArray &file) {
    auto byte = [&](qsizetype i) { return uint32_t(uint8_t(file.at(i))); };
    const qsizetype end = 10 + qsizetype((byte(6) << 21) | (byte(7) << 14) | (byte(8) << 7) | byte(9));
    const int shift = byte(3) == 4 ? 7 : 8;
    QList<RawFrame> frames;
    for (qsizetype pos = 10; pos + 10 <= end && file.at(pos) != '\0';) {
        const qsizetype size = qsizetype((byte(pos + 4) << 3 * shift) | (byte(pos + 5) << 2 * shift) |
                                         (byte(pos + 6) << shift) | byte(pos + 7));
        frames.push_back({file.mid(pos, 4), file.mid(pos + 8, 2), file.mid(pos + 10, size)});
        pos += 10 + size;
    }
    return frames;
}

RawFrame rawFrame(const QList<RawFrame> &frames, const QByteArray &id) {
    for (const RawFrame &f : frames)
        if (f.id == id)
            return f;
    return {};
}

namespace mutagen = tagtest::mutagen;
using namespace Qt::Literals::StringLiterals;

// Mutagen finds exactly one frame `id`, with this encoding byte and text.
void expectMutagenFrame(const mutagen::Tag &tag, const char *id, int encoding, const QStringList &text) {
    const QList<mutagen::Frame> found = tag.all(QString::fromLatin1(id));
    ASSERT_EQ(found.size(), 1) << id;
    EXPECT_EQ(found.front().encoding, encoding) << id;
    EXPECT_EQ(found.front().text, text) << id;
}

// A comment or lyrics frame as mutagen::make takes it.
QJsonObject textEntry(const char *id, int encoding, const QString &lang, const QString &desc, const QString &text) {
    return QJsonObject{{u"id"_s, QString::fromLatin1(id)},
                       {u"encoding"_s, encoding},
                       {u"lang"_s, lang},
                       {u"desc"_s, desc},
                       {u"text"_s, QJsonArray{text}}};
}

class UnicodeTest : public EditTest {
public:
    // Silent MPEG frames, then a version 2.4 tag that TagLib writes: a UTF-16
    // title, a UTF-8 artist, a Latin-1 album, a UTF-16 comment, a UTF-8 user
    // text and a private frame.
    QString makeFile(const char *name) const {
        const QString path = mp3Path(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        QByteArray frame(417, '\0');
        frame[0] = char(0xFF);
        frame[1] = char(0xFB);
        frame[2] = char(0x90);
        for (int i = 0; i < 20; ++i)
            out.write(frame);
        out.close();

        TagLib::MPEG::File f(path.toStdString().c_str());
        TagLib::ID3v2::Tag *tag = f.ID3v2Tag(true);
        const auto text = [&](const char *id, const QString &value, String::Type type) {
            auto *t = new TagLib::ID3v2::TextIdentificationFrame(id, type);
            t->setText(utf8(value));
            tag->addFrame(t);
        };
        text("TIT2", PolishJapanese, String::UTF16);
        text("TPE1", Greek, String::UTF8);
        text("TALB", QStringLiteral("Plain Album"), String::Latin1);
        auto *comment = new TagLib::ID3v2::CommentsFrame(String::UTF16);
        comment->setLanguage("jpn");
        comment->setDescription("d");
        comment->setText(utf8(JapaneseComment));
        tag->addFrame(comment);
        auto *user = new TagLib::ID3v2::UserTextIdentificationFrame(String::UTF8);
        user->setDescription("mood");
        user->setText(utf8(PolishValue));
        tag->addFrame(user);
        tag->addFrame(new TagLib::ID3v2::PrivateFrame());
        static_cast<TagLib::ID3v2::PrivateFrame *>(tag->frameList("PRIV").front())->setOwner("owner@example");
        static_cast<TagLib::ID3v2::PrivateFrame *>(tag->frameList("PRIV").front())
            ->setData(TagLib::ByteVector("\x01\x02\x03", 3));
        EXPECT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4));
        return path;
    }

    QByteArray bytesOf(const QString &path) const {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // The frames TagLib reads of one ID.
    static TagLib::ID3v2::FrameList framesOf(TagLib::MPEG::File &f, const char *id) {
        return f.ID3v2Tag()->frameList(id);
    }
};

TEST_F(UnicodeTest, ShownInFieldsAndListsMarkedAsUnicode) {
    makeFile("a.mp3");
    openEditor({0});
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), PolishJapanese);
    EXPECT_EQ(find<QLineEdit>("Edit17")->text(), Greek);
    EXPECT_EQ(find<QLineEdit>("Edit3")->text(), QStringLiteral("Plain Album"));
    EXPECT_TRUE(markedStoredAsUnicode(find<QLineEdit>("Edit1")));
    EXPECT_EQ(find<QLineEdit>("Edit1")->toolTip(), QStringLiteral("stored as Unicode"));
    EXPECT_TRUE(markedStoredAsUnicode(find<QLineEdit>("Edit17")));
    EXPECT_FALSE(markedStoredAsUnicode(find<QLineEdit>("Edit3")));
    // The model stays as it is: a UTF-16 title leaves Title empty.
    EXPECT_EQ(form->tag24->Title, "");

    auto *comments = find<QTreeWidget>("ListView4");
    ASSERT_EQ(comments->topLevelItemCount(), 1);
    EXPECT_EQ(comments->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(comments->topLevelItem(0)->text(1), QStringLiteral("d"));
    EXPECT_EQ(comments->topLevelItem(0)->text(2), QStringLiteral("Japanese"));
    EXPECT_EQ(comments->topLevelItem(0)->text(3), JapaneseComment);
    EXPECT_EQ(comments->topLevelItem(0)->toolTip(3), QStringLiteral("stored as Unicode"));
    auto *userTexts = find<QTreeWidget>("ListView7");
    ASSERT_EQ(userTexts->topLevelItemCount(), 1);
    EXPECT_EQ(userTexts->topLevelItem(0)->text(1), QStringLiteral("mood"));
    EXPECT_EQ(userTexts->topLevelItem(0)->text(2), PolishValue);

    // Only the private frame is left to count.
    EXPECT_EQ(find<QLabel>("keptFramesLabel")->text(), QStringLiteral("1 more frame kept as it is"));
}

TEST_F(UnicodeTest, LeftAloneTheyAreWrittenBackByteForByte) {
    const QString path = makeFile("a.mp3");
    const QList<RawFrame> before = rawFrames(bytesOf(path));
    openEditor({0});
    find<QLineEdit>("Edit3")->setText(QStringLiteral("New Album"));
    clickNamed("writeTagButton");
    const QList<RawFrame> after = rawFrames(bytesOf(path));
    for (const char *id : {"TIT2", "TPE1", "COMM", "TXXX", "PRIV"}) {
        EXPECT_FALSE(rawFrame(before, id).content.isEmpty()) << id;
        EXPECT_EQ(rawFrame(after, id), rawFrame(before, id)) << id;
    }
    TagLib::MPEG::File f(path.toStdString().c_str());
    EXPECT_EQ(fromTagLib(f.ID3v2Tag()->album()), QStringLiteral("New Album"));
    EXPECT_EQ(fromTagLib(f.ID3v2Tag()->title()), PolishJapanese);

    const mutagen::Tag tag = mutagen::read(path);
    EXPECT_EQ(tag.version, 4);
    expectMutagenFrame(tag, "TIT2", 1, {PolishJapanese});
    expectMutagenFrame(tag, "TPE1", 3, {Greek});
    expectMutagenFrame(tag, "TALB", 0, {QStringLiteral("New Album")});
    expectMutagenFrame(tag, "COMM", 1, {JapaneseComment});
    EXPECT_EQ(tag.one(QStringLiteral("COMM"))->lang, QStringLiteral("jpn"));
    EXPECT_EQ(tag.one(QStringLiteral("COMM"))->desc, QStringLiteral("d"));
    expectMutagenFrame(tag, "TXXX", 3, {PolishValue});
    EXPECT_EQ(tag.one(QStringLiteral("TXXX"))->desc, QStringLiteral("mood"));
    ASSERT_TRUE(tag.one(QStringLiteral("PRIV")));
    EXPECT_EQ(tag.one(QStringLiteral("PRIV"))->owner, QStringLiteral("owner@example"));
    EXPECT_EQ(tag.one(QStringLiteral("PRIV"))->data, QByteArray("\x01\x02\x03", 3));
}

TEST_F(UnicodeTest, EditedInWindows1252WhenItFitsElseUtf8AndRemovedWhenEmptied) {
    const QString path = makeFile("a.mp3");
    openEditor({0});
    find<QLineEdit>("Edit1")->setText(QStringLiteral("Plain title"));
    find<QLineEdit>("Edit17")->setText(QStringLiteral("\u0141ukasz"));
    find<QLineEdit>("Edit19")->setText(QStringLiteral("\u4f5c\u66f2")); // a composer typed in Japanese
    // A comment removed, a user text edited to Windows-1252 text.
    clickRow(find<QTreeWidget>("ListView4"), 0);
    clickNamed("commentsRemoveButton");
    EXPECT_EQ(find<QTreeWidget>("ListView4")->topLevelItemCount(), 0);
    clickRow(find<QTreeWidget>("ListView7"), 0);
    whenShown(*dialog, [&] {
        EXPECT_EQ(dialog->descriptionEdit()->text(), QStringLiteral("mood"));
        EXPECT_EQ(dialog->textEdit()->toPlainText(), PolishValue);
        dialog->textEdit()->setPlainText(QStringLiteral("fine"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    });
    clickNamed("userTextEditButton");
    // A lyric added in Japanese.
    whenShown(*dialog, [&] {
        dialog->descriptionEdit()->setText(QStringLiteral("ja"));
        dialog->textEdit()->setPlainText(JapaneseComment);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    });
    clickNamed("lyricsAddButton");
    ASSERT_EQ(find<QTreeWidget>("ListView3")->topLevelItemCount(), 1);
    EXPECT_EQ(find<QTreeWidget>("ListView3")->topLevelItem(0)->text(3), JapaneseComment);
    clickNamed("writeTagButton");

    TagLib::MPEG::File f(path.toStdString().c_str());
    auto *title = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame *>(framesOf(f, "TIT2").front());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textEncoding(), String::Latin1);
    EXPECT_EQ(fromTagLib(title->toString()), QStringLiteral("Plain title"));
    auto *artist = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame *>(framesOf(f, "TPE1").front());
    ASSERT_NE(artist, nullptr);
    EXPECT_EQ(artist->textEncoding(), String::UTF8);
    EXPECT_EQ(fromTagLib(artist->toString()), QStringLiteral("\u0141ukasz"));
    ASSERT_EQ(framesOf(f, "TCOM").size(), 1u);
    EXPECT_EQ(fromTagLib(framesOf(f, "TCOM").front()->toString()), QStringLiteral("\u4f5c\u66f2"));
    EXPECT_TRUE(framesOf(f, "COMM").isEmpty());
    ASSERT_EQ(framesOf(f, "TXXX").size(), 1u);
    auto *user = dynamic_cast<TagLib::ID3v2::UserTextIdentificationFrame *>(framesOf(f, "TXXX").front());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->textEncoding(), String::Latin1);
    EXPECT_EQ(fromTagLib(user->fieldList().back()), QStringLiteral("fine"));
    ASSERT_EQ(framesOf(f, "USLT").size(), 1u);
    EXPECT_EQ(fromTagLib(framesOf(f, "USLT").front()->toString()), JapaneseComment);
    EXPECT_EQ(framesOf(f, "PRIV").size(), 1u);
    // Our own reader: the title in the model now, the user text an entry of it.
    const auto back = read24(path);
    EXPECT_EQ(back->Title, "Plain title");
    EXPECT_EQ(back->LeadPerformer, "");
    ASSERT_EQ(back->UserTextList.Count, 1);
    EXPECT_EQ(back->UserTextList.Value[1], "fine");
    // Mutagen sees the same values and encodings.
    {
        const mutagen::Tag tag = mutagen::read(path);
        expectMutagenFrame(tag, "TIT2", 0, {QStringLiteral("Plain title")});
        expectMutagenFrame(tag, "TPE1", 3, {QStringLiteral("\u0141ukasz")});
        expectMutagenFrame(tag, "TCOM", 3, {QStringLiteral("\u4f5c\u66f2")});
        EXPECT_TRUE(tag.all(QStringLiteral("COMM")).isEmpty());
        expectMutagenFrame(tag, "TXXX", 0, {QStringLiteral("fine")});
        EXPECT_EQ(tag.one(QStringLiteral("TXXX"))->desc, QStringLiteral("mood"));
        expectMutagenFrame(tag, "USLT", 3, {JapaneseComment});
        EXPECT_EQ(tag.one(QStringLiteral("USLT"))->desc, QStringLiteral("ja"));
        EXPECT_EQ(tag.all(QStringLiteral("PRIV")).size(), 1);
    }

    // Emptied, the value goes.
    openAlone("a.mp3");
    EXPECT_EQ(find<QLineEdit>("Edit17")->text(), QStringLiteral("\u0141ukasz"));
    find<QLineEdit>("Edit17")->setText(QString());
    clickNamed("writeTagButton");
    TagLib::MPEG::File g(path.toStdString().c_str());
    EXPECT_TRUE(framesOf(g, "TPE1").isEmpty());
    EXPECT_EQ(fromTagLib(g.ID3v2Tag()->title()), QStringLiteral("Plain title"));
    const mutagen::Tag tag = mutagen::read(path);
    EXPECT_TRUE(tag.all(QStringLiteral("TPE1")).isEmpty());
    expectMutagenFrame(tag, "TIT2", 0, {QStringLiteral("Plain title")});
    expectMutagenFrame(tag, "TCOM", 3, {QStringLiteral("\u4f5c\u66f2")});
}

// The mark tells how a value is stored, or will be written: it stays on a
// value stored as Unicode while the user leaves it alone, goes when the text
// is changed to one Windows-1252 holds (written with encoding 0), and comes
// on any field whose typed text Windows-1252 lacks (written as UTF-8).
TEST_F(UnicodeTest, TheMarkFollowsTheTextAsTyped) {
    const QString path = makeFile("a.mp3"); // UTF-16 title, UTF-8 artist, Latin-1 album
    {
        // A recording time stored in UTF-16 too.
        TagLib::MPEG::File f(path.toStdString().c_str());
        auto *date = new TagLib::ID3v2::TextIdentificationFrame("TDRC", String::UTF16);
        date->setText("2020-05-04");
        f.ID3v2Tag(true)->addFrame(date);
        ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4));
    }
    openEditor({0});
    auto *title = find<QLineEdit>("Edit1");
    auto *album = find<QLineEdit>("Edit3");
    auto *genre = find<QComboBox>("ComboBox1");
    auto *recorded = find<QLineEdit>("MaskEdit1");
    ASSERT_TRUE(markedStoredAsUnicode(title));
    ASSERT_TRUE(markedStoredAsUnicode(recorded));
    ASSERT_FALSE(markedStoredAsUnicode(album));
    ASSERT_FALSE(markedStoredAsUnicode(genre));

    const struct {
        QWidget *field;
        QString typed;
        bool marked;
    } steps[] = {
        {title, QStringLiteral("Plain title"), false},      // encoding 0 now
        {title, PolishJapanese + u'!', true},               // UTF-8
        {title, PolishJapanese, true},                      // back to the stored value, stored as it was
        {album, QStringLiteral("Caf\u00e9 \u20ac"), false}, // Windows-1252 holds both
        {album, QStringLiteral("\u0141\u00f3d\u017a"), true},
        {album, QStringLiteral("Plain Album"), false},
        {genre, QStringLiteral("J-\u30dd\u30c3\u30d7"), true},
        {genre, QStringLiteral("Rock"), false},
        {recorded, QStringLiteral("05.05.2020"), false}, // a date is written as ASCII
    };
    for (const auto &s : steps) {
        if (auto *edit = qobject_cast<QLineEdit *>(s.field)) {
            edit->selectAll();
            typeText(edit, s.typed);
            ASSERT_EQ(edit->text(), s.typed);
        } else {
            static_cast<QComboBox *>(s.field)->setEditText(s.typed);
        }
        EXPECT_EQ(markedStoredAsUnicode(s.field), s.marked) << s.typed.toStdString();
        EXPECT_EQ(s.field->toolTip(), s.marked ? storedAsUnicodeHint() : QString()) << s.typed.toStdString();
    }
    // A user text edited to Windows-1252 text is no longer marked in its list.
    clickRow(find<QTreeWidget>("ListView7"), 0);
    whenShown(*dialog, [&] {
        dialog->textEdit()->setPlainText(QStringLiteral("fine"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    });
    clickNamed("userTextEditButton");
    EXPECT_EQ(find<QTreeWidget>("ListView7")->topLevelItem(0)->toolTip(2), QString());

    // What the marks said is what is written.
    album->setText(QStringLiteral("\u0141\u00f3d\u017a"));
    clickNamed("writeTagButton");
    const mutagen::Tag tag = mutagen::read(path);
    expectMutagenFrame(tag, "TIT2", 1, {PolishJapanese});
    expectMutagenFrame(tag, "TALB", 3, {QStringLiteral("\u0141\u00f3d\u017a")});
    expectMutagenFrame(tag, "TCON", 0, {QStringLiteral("Rock")});
    expectMutagenFrame(tag, "TDRC", 0, {QStringLiteral("2020-05-05")});
    expectMutagenFrame(tag, "TXXX", 0, {QStringLiteral("fine")});
}

// The entry dialog marks the description and the text the same way: while
// an entry stored as Unicode is left as it is, and whenever they hold text
// Windows-1252 lacks.
TEST_F(UnicodeTest, TheEntryDialogMarksWhatIsStoredAsUnicode) {
    makeFile("a.mp3"); // a UTF-16 comment
    openEditor({0});
    const auto marks = [&] {
        return std::pair(markedStoredAsUnicode(dialog->descriptionEdit()), markedStoredAsUnicode(dialog->textEdit()));
    };
    const std::pair both(true, true), neither(false, false);
    clickRow(find<QTreeWidget>("ListView4"), 0);
    bool shown = false;
    whenShown(*dialog, [&] {
        shown = true;
        EXPECT_EQ(marks(), both);
        EXPECT_EQ(dialog->textEdit()->toolTip(), storedAsUnicodeHint());
        saveScreenshot(dialog.get(), QStringLiteral("unicode-entry-dialog"));
        dialog->textEdit()->setPlainText(QStringLiteral("plain"));
        EXPECT_EQ(marks(), neither); // would be written with encoding 0
        dialog->textEdit()->setPlainText(JapaneseComment + u'!');
        EXPECT_EQ(marks(), both); // would be written as UTF-8
        dialog->textEdit()->setPlainText(JapaneseComment);
        EXPECT_EQ(marks(), both); // as it is stored
        dialog->languageCombo()->setCurrentIndex(0);
        dialog->textEdit()->setPlainText(QStringLiteral("plain"));
        EXPECT_EQ(marks(), neither);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    clickNamed("commentsEditButton");
    EXPECT_TRUE(shown);

    // Adding starts unmarked; a description Windows-1252 lacks marks the entry.
    whenShown(*dialog, [&] {
        EXPECT_EQ(marks(), neither);
        typeText(dialog->descriptionEdit(), QStringLiteral("\u0141"));
        EXPECT_EQ(marks(), both);
        dialog->descriptionEdit()->setText(QStringLiteral("L"));
        EXPECT_EQ(marks(), neither);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    clickNamed("commentsAddButton");
}

// Opened in the entry dialog and confirmed without a change, an entry stored
// as Unicode is as untouched as one never opened: its frame is written back
// byte for byte. Each of these would come out different if it were written
// again: a language code whose name leads to another code or to none, bare
// LF line breaks, UTF-16 where UTF-8 would be chosen, Latin text in Unicode
// that would go to encoding 0.
TEST_F(UnicodeTest, EntriesConfirmedUnchangedAreWrittenBackByteForByte) {
    const QString path = writeMp3("e.mp3", {});
    mutagen::make(
        path,
        {textEntry("COMM", 1, u"spa"_s, u"nota"_s, PolishValue),
         textEntry("USLT", 2, u"jpn"_s, JapaneseComment, u"line one\nline two"_s),
         QJsonObject{
             {u"id"_s, u"TXXX"_s}, {u"encoding"_s, 1}, {u"desc"_s, u"mood"_s}, {u"text"_s, QJsonArray{u"plain"_s}}},
         QJsonObject{
             {u"id"_s, u"WXXX"_s}, {u"encoding"_s, 3}, {u"desc"_s, Greek}, {u"url"_s, u"http://example.com/a"_s}},
         QJsonObject{{u"id"_s, u"USER"_s},
                     {u"encoding"_s, 1},
                     {u"lang"_s, u"xyz"_s},
                     {u"text"_s, QJsonArray{u"Terms \u00e9"_s}}}});
    const QList<RawFrame> before = rawFrames(bytesOf(path));
    const struct {
        const char *id, *list, *editButton;
    } lists[] = {{"COMM", "ListView4", "commentsEditButton"},
                 {"USLT", "ListView3", "lyricsEditButton"},
                 {"TXXX", "ListView7", "userTextEditButton"},
                 {"WXXX", "ListView2", "userUrlEditButton"},
                 {"USER", "ListView6", "termsEditButton"}};
    for (const auto &l : lists)
        ASSERT_FALSE(rawFrame(before, l.id).content.isEmpty()) << l.id;

    openAlone("e.mp3");
    for (const auto &l : lists) {
        SCOPED_TRACE(l.id);
        auto *list = find<QTreeWidget>(l.list);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        clickRow(list, 0);
        bool shown = false;
        whenShown(*dialog, [&] {
            shown = true;
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        });
        clickNamed(l.editButton);
        EXPECT_TRUE(shown);
        // Still the one row, still marked.
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->toolTip(1), storedAsUnicodeHint());
    }
    find<QLineEdit>("Edit3")->setText(QStringLiteral("Album"));
    clickNamed("writeTagButton");

    const QList<RawFrame> after = rawFrames(bytesOf(path));
    for (const auto &l : lists)
        EXPECT_EQ(rawFrame(after, l.id), rawFrame(before, l.id)) << l.id;
    const mutagen::Tag tag = mutagen::read(path);
    expectMutagenFrame(tag, "TALB", 0, {QStringLiteral("Album")});
    EXPECT_EQ(tag.one(u"COMM"_s)->lang, u"spa"_s);
    EXPECT_EQ(tag.one(u"USLT"_s)->text, QStringList{u"line one\nline two"_s});
    EXPECT_EQ(tag.one(u"USER"_s)->lang, u"xyz"_s);
}

// Files that mutagen writes, in each Unicode encoding an ID3v2 tag has: shown,
// kept byte for byte when left alone, rewritten by the rule when edited.
TEST_F(UnicodeTest, MutagenFilesInEachUnicodeEncodingAreShownKeptAndEdited) {
    struct Case {
        const char *what;
        int version;
        int encoding;
        QString value;
    };
    const Case cases[] = {
        {"UTF-16 with a byte order mark", 4, 1,
         QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440")},
        {"UTF-16 big-endian without a mark", 4, 2, QStringLiteral("\u65e5\u672c\u8a9e\u306e\u30bf\u30a4\u30c8\u30eb")},
        {"UTF-8", 4, 3, QStringLiteral("Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144")},
        {"UTF-16 in a version 2.3 tag", 3, 1,
         QStringLiteral("\u0141\u00f3d\u017a \u041c\u043e\u0441\u043a\u0432\u0430")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeMp3("m.mp3", {});
        const QJsonValue encoding = c.encoding;
        mutagen::make(
            path,
            {QJsonObject{{u"id"_s, u"TIT2"_s}, {u"encoding"_s, encoding}, {u"text"_s, QJsonArray{c.value}}},
             QJsonObject{{u"id"_s, u"TPE1"_s}, {u"encoding"_s, encoding}, {u"text"_s, QJsonArray{c.value + u'!'}}},
             QJsonObject{{u"id"_s, u"COMM"_s},
                         {u"encoding"_s, encoding},
                         {u"lang"_s, u"pol"_s},
                         {u"desc"_s, c.value},
                         {u"text"_s, QJsonArray{c.value}}}},
            c.version);
        const QList<RawFrame> before = rawFrames(bytesOf(path));
        ASSERT_EQ(rawFrame(before, "TIT2").content.at(0), char(c.encoding));

        openAlone("m.mp3");
        EXPECT_EQ(find<QLineEdit>("Edit1")->text(), c.value);
        EXPECT_TRUE(markedStoredAsUnicode(find<QLineEdit>("Edit1")));
        EXPECT_EQ(find<QLineEdit>("Edit17")->text(), c.value + u'!');
        auto *comments = find<QTreeWidget>("ListView4");
        ASSERT_EQ(comments->topLevelItemCount(), 1);
        EXPECT_EQ(comments->topLevelItem(0)->text(1), c.value);
        EXPECT_EQ(comments->topLevelItem(0)->text(2), QStringLiteral("Polish"));
        EXPECT_EQ(comments->topLevelItem(0)->text(3), c.value);

        // Left alone while another value changes: the same frame contents,
        // less the terminator a version 2.3 text may end in, which version 2.4
        // reads as a second, empty value.
        find<QLineEdit>("Edit3")->setText(QStringLiteral("Album"));
        clickNamed("writeTagButton");
        const QList<RawFrame> after = rawFrames(bytesOf(path));
        for (const char *id : {"TIT2", "TPE1", "COMM"}) {
            QByteArray expected = rawFrame(before, id).content;
            if (c.version == 3) {
                ASSERT_TRUE(expected.endsWith(QByteArray(2, '\0'))) << id;
                expected.chop(2);
            }
            EXPECT_EQ(rawFrame(after, id).content, expected) << id;
        }
        mutagen::Tag tag = mutagen::read(path);
        EXPECT_EQ(tag.version, 4);
        expectMutagenFrame(tag, "TIT2", c.encoding, {c.value});
        expectMutagenFrame(tag, "TPE1", c.encoding, {c.value + u'!'});
        expectMutagenFrame(tag, "COMM", c.encoding, {c.value});
        expectMutagenFrame(tag, "TALB", 0, {QStringLiteral("Album")});

        // Edited: UTF-8 when Windows-1252 lacks a character, else encoding 0.
        openAlone("m.mp3");
        find<QLineEdit>("Edit1")->setText(c.value + QStringLiteral(" 2"));
        find<QLineEdit>("Edit17")->setText(QStringLiteral("Caf\u00e9"));
        clickNamed("writeTagButton");
        tag = mutagen::read(path);
        expectMutagenFrame(tag, "TIT2", 3, {c.value + QStringLiteral(" 2")});
        expectMutagenFrame(tag, "TPE1", 0, {QStringLiteral("Caf\u00e9")});
        expectMutagenFrame(tag, "COMM", c.encoding, {c.value});
        TagLib::MPEG::File f(path.toStdString().c_str());
        EXPECT_EQ(fromTagLib(f.ID3v2Tag()->title()), c.value + QStringLiteral(" 2"));
        EXPECT_EQ(fromTagLib(f.ID3v2Tag()->artist()), QStringLiteral("Caf\u00e9"));
        EXPECT_EQ(fromTagLib(f.ID3v2Tag()->comment()), c.value);
    }
}

TEST_F(UnicodeTest, WriteForAllWritesTheShownAndTypedValuesIntoEveryFile) {
    makeFile("a.mp3");
    writeMp3("b.mp3", {});
    openEditor({0, 1});
    find<QLineEdit>("Edit19")->setText(QStringLiteral("\u4f5c\u66f2"));
    platform.messageAnswers.push_back(UiPlatform::Button::Yes);
    clickNamed("writeForAllButton");
    for (const char *name : {"a.mp3", "b.mp3"}) {
        TagLib::MPEG::File f(mp3Path(name).toStdString().c_str());
        ASSERT_NE(f.ID3v2Tag(), nullptr) << name;
        EXPECT_EQ(fromTagLib(f.ID3v2Tag()->title()), PolishJapanese) << name;
        EXPECT_EQ(fromTagLib(f.ID3v2Tag()->artist()), Greek) << name;
        ASSERT_EQ(framesOf(f, "TCOM").size(), 1u) << name;
        EXPECT_EQ(fromTagLib(framesOf(f, "TCOM").front()->toString()), QStringLiteral("\u4f5c\u66f2")) << name;
        EXPECT_EQ(framesOf(f, "COMM").size(), 1u) << name;
        EXPECT_TRUE(framesOf(f, "PRIV").isEmpty()) << name; // nothing shows it

        SCOPED_TRACE(name);
        const mutagen::Tag tag = mutagen::read(mp3Path(name));
        expectMutagenFrame(tag, "TIT2", 1, {PolishJapanese});
        expectMutagenFrame(tag, "TPE1", 3, {Greek});
        expectMutagenFrame(tag, "TCOM", 3, {QStringLiteral("\u4f5c\u66f2")});
        expectMutagenFrame(tag, "COMM", 1, {JapaneseComment});
    }
}

TEST_F(UnicodeTest, Id3v1FieldsRefuseCharactersOutsideWindows1252) {
    writeMp3("a.mp3", {});
    openEditor({0});
    auto *title = find<QLineEdit>("Edit43");
    title->clear();
    typeText(title, QStringLiteral("a\u0141\u00e9\u65e5b"));
    EXPECT_EQ(title->text(), QStringLiteral("a\u00e9b"));
}

// "Copy to ID3v1.1" keeps the limit the ID3v1.1 fields put on typing: a value
// with characters Windows-1252 lacks is not copied, and the message names it.
TEST_F(UnicodeTest, CopyToId3v11LeavesOutValuesWindows1252Lacks) {
    const QString path = makeFile("a.mp3"); // title in Japanese, artist in Greek
    {
        Id3v1 v1;
        v1.FileName = path.toStdString();
        v1.ReadTag();
        v1.Title = "Old title";
        v1.Artist = "Old artist";
        v1.Album = "Old album";
        v1.WriteTag();
    }
    openEditor({0});
    find<QLineEdit>("Edit4")->setText(QStringLiteral("3"));
    find<QLineEdit>("MaskEdit2")->setText(QStringLiteral("01012020"));
    // Windows-1252 holds these, the euro sign and the Z with caron included.
    find<QLineEdit>("Edit3")->setText(QStringLiteral("Caf\u00e9 \u20ac \u017d"));
    const size_t calls = platform.calls.size();
    clickNamed("copyToV1Button");

    EXPECT_EQ(find<QLineEdit>("Edit43")->text(), QStringLiteral("Old title"));
    EXPECT_EQ(find<QLineEdit>("Edit44")->text(), QStringLiteral("Old artist"));
    EXPECT_EQ(find<QLineEdit>("Edit46")->text(), QStringLiteral("Caf\u00e9 \u20ac \u017d"));
    EXPECT_EQ(find<QLineEdit>("Edit42")->text(), QStringLiteral("3"));
    EXPECT_EQ(find<QLineEdit>("Edit45")->text(), QStringLiteral("2020"));
    ASSERT_EQ(platform.calls.size(), calls + 1);
    const auto *message = platform.lastMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->message.title, QStringLiteral("Warning!"));
    EXPECT_EQ(message->message.icon, UiPlatform::Icon::Warning);
    EXPECT_EQ(message->message.text, QStringLiteral("The ID3v1.1 tag holds only characters of Windows-1252. These "
                                                    "values hold others and were not copied: Title, Artist."));

    // Once the values fit, they are copied without a word.
    find<QLineEdit>("Edit1")->setText(QStringLiteral("Plain title"));
    find<QLineEdit>("Edit17")->setText(QStringLiteral("Zo\u00eb"));
    clickNamed("copyToV1Button");
    EXPECT_EQ(platform.calls.size(), calls + 1);
    EXPECT_EQ(find<QLineEdit>("Edit43")->text(), QStringLiteral("Plain title"));
    EXPECT_EQ(find<QLineEdit>("Edit44")->text(), QStringLiteral("Zo\u00eb"));

    clickNamed("writeTagButton");
    const auto v1 = read1(path);
    EXPECT_EQ(v1->Title, "Plain title");
    EXPECT_EQ(v1->Artist, "Zo\xeb");
    EXPECT_EQ(v1->Album, "Caf\xe9 \x80 \x8e");
    EXPECT_EQ(v1->Year, "2020");
    EXPECT_EQ(v1->TrackNum, "3");
}

TEST_F(UnicodeTest, TheFootsCountOpensTheListOfTheOtherFrames) {
    makeFile("a.mp3");
    openEditor({0});
    auto *label = find<QLabel>("keptFramesLabel");
    ASSERT_FALSE(label->isHidden());
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<KeptFramesDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        ASSERT_EQ(dialog->list->topLevelItemCount(), 1);
        EXPECT_EQ(dialog->list->topLevelItem(0)->text(0), QStringLiteral("PRIV"));
        EXPECT_EQ(dialog->list->topLevelItem(0)->text(1), QStringLiteral("Private data (owner owner@example)"));
        EXPECT_EQ(dialog->list->topLevelItem(0)->text(2), QStringLiteral("3 bytes"));
        saveScreenshot(dialog, QStringLiteral("kept-frames-list"));
        QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    });
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(seen);
}

// A file that another program filled with Japanese, Polish, Cyrillic, Greek and
// an emoji: each value shows in full and marked on its page, in its list and
// in the list of the other frames. scripts/screenshots.sh keeps the pictures.
TEST_F(UnicodeTest, ValuesInManyScriptsShowOnThePagesAndInTheLists) {
    const QString title = u"\u591c\u660e\u3051\u306e\u30b9\u30ad\u30e3\u30c3\u30c8"_s;
    const QString subtitle = u"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144"_s;
    const QString album = u"\u0417\u0432\u0451\u0437\u0434\u043d\u043e\u0435 \u043d\u0435\u0431\u043e"_s;
    const QString origAlbum = u"\u039f\u03b9 \u03bd\u03cd\u03c7\u03c4\u03b5\u03c2"_s;
    const QString mood = u"\U0001F3B5 Party \U0001F600"_s;
    const QString comment = u"\u3053\u308c\u306f\u826f\u3044\u66f2\u3067\u3059"_s;
    const QString review = u"\u041e\u0442\u043b\u0438\u0447\u043d\u0430\u044f \u043f\u0435\u0441\u043d\u044f"_s;
    const QString lyrics = u"Chrz\u0105szcz w trzcinie"_s;
    const QString userValue = u"\u697d\u3057\u3044 \U0001F3B5"_s;
    const QString person = u"\u5c71\u7530\u592a\u90ce"_s;
    const QString owner = u"http://www.example.com/some/long/owner/id/that/goes/on/and/on"_s;
    const QString path = writeMp3("many.mp3", {});
    // One pair of role and name; a QJsonArray braced around a single array
    // would be taken for a copy of it by some compilers.
    QJsonArray people;
    people.append(QJsonArray{u"producer"_s, person});
    const auto text = [](const char *id, int encoding, const QString &value) {
        return QJsonObject{
            {u"id"_s, QString::fromLatin1(id)}, {u"encoding"_s, encoding}, {u"text"_s, QJsonArray{value}}};
    };
    mutagen::make(path, {text("TIT2", 1, title), text("TIT3", 3, subtitle), text("TALB", 2, album),
                         text("TOAL", 1, origAlbum), text("TMOO", 3, mood), text("TPE1", 0, u"Plain Artist"_s),
                         text("TRCK", 0, u"7"_s), textEntry("COMM", 1, u"jpn"_s, u""_s, comment),
                         textEntry("COMM", 3, u"rus"_s, u"\u043e\u0442\u0437\u044b\u0432"_s, review),
                         textEntry("COMM", 0, u"eng"_s, u"plain"_s, u"A comment in Latin-1"_s),
                         textEntry("USLT", 1, u"pol"_s, u"zwrotka"_s, lyrics),
                         QJsonObject{{u"id"_s, u"TXXX"_s},
                                     {u"encoding"_s, 3},
                                     {u"desc"_s, u"\u6c17\u5206"_s},
                                     {u"text"_s, QJsonArray{userValue}}},
                         QJsonObject{{u"id"_s, u"TIPL"_s}, {u"encoding"_s, 1}, {u"people"_s, people}},
                         QJsonObject{{u"id"_s, u"PRIV"_s}, {u"owner"_s, owner}, {u"data"_s, u"0102030405"_s}},
                         QJsonObject{{u"id"_s, u"PCNT"_s}, {u"count"_s, 42}}});

    openAlone("many.mp3");
    const struct {
        const char *field;
        QString value;
    } fields[] = {{"Edit1", title}, {"Edit2", subtitle}, {"Edit3", album}, {"Edit5", origAlbum}, {"Edit9", mood}};
    for (const auto &f : fields) {
        auto *edit = find<QLineEdit>(f.field);
        EXPECT_EQ(edit->text(), f.value) << f.field;
        EXPECT_TRUE(markedStoredAsUnicode(edit)) << f.field;
    }
    EXPECT_EQ(find<QLineEdit>("Edit4")->text(), u"7"_s);
    EXPECT_FALSE(markedStoredAsUnicode(find<QLineEdit>("Edit4")));
    form->showSubPage(TForm1::AudioDescription);
    saveScreenshot(form.get(), u"unicode-audio-description"_s);

    // Comments in file order, the Unicode ones marked, the Latin-1 one not.
    auto *comments = find<QTreeWidget>("ListView4");
    QStringList shown, hints;
    for (int i = 0; i < comments->topLevelItemCount(); ++i) {
        // Mutagen ends a Latin-1 comment in a terminator, which the model keeps
        // as the text's last character.
        QString shownText = comments->topLevelItem(i)->text(3);
        if (shownText.endsWith(QChar(0)))
            shownText.chop(1);
        shown << shownText;
        hints << comments->topLevelItem(i)->toolTip(3);
    }
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), (QSet<QString>{comment, review, u"A comment in Latin-1"_s}));
    EXPECT_EQ(hints.count(storedAsUnicodeHint()), 2);
    ASSERT_EQ(find<QTreeWidget>("ListView3")->topLevelItemCount(), 1);
    EXPECT_EQ(find<QTreeWidget>("ListView3")->topLevelItem(0)->text(3), lyrics);
    ASSERT_EQ(find<QTreeWidget>("ListView7")->topLevelItemCount(), 1);
    EXPECT_EQ(find<QTreeWidget>("ListView7")->topLevelItem(0)->text(1), u"\u6c17\u5206"_s);
    EXPECT_EQ(find<QTreeWidget>("ListView7")->topLevelItem(0)->text(2), userValue);
    form->showSubPage(TForm1::LyricsTextsComments);
    saveScreenshot(form.get(), u"unicode-lists"_s);

    // The frames no field or list shows.
    auto *label = find<QLabel>("keptFramesLabel");
    EXPECT_EQ(label->text(), u"3 more frames kept as they are"_s);
    QStringList rows;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<KeptFramesDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = dialog->list->topLevelItem(i);
            rows << row->text(0) + u'|' + row->text(1) + u'|' + row->text(2);
        }
        saveScreenshot(dialog, u"unicode-kept-frames"_s);
        QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    });
    QTest::mouseClick(label, Qt::LeftButton);
    rows.sort();
    EXPECT_EQ(rows, (QStringList{u"PCNT|Play counter|42"_s, u"PRIV|Private data (owner "_s + owner + u")|5 bytes"_s,
                                 u"TIPL|Involved people|producer / "_s + person}));
}

// A picture whose description is UTF-16 is listed on the images page, so the
// foot no longer counts it and the list of the other frames leaves it out.
TEST_F(UnicodeTest, APictureWithAUnicodeDescriptionIsOnTheImagesPageNotAtTheFoot) {
    const QString path = makeFile("a.mp3");
    {
        TagLib::MPEG::File f(path.toStdString().c_str());
        auto *picture = new TagLib::ID3v2::AttachedPictureFrame();
        picture->setTextEncoding(String::UTF16);
        picture->setMimeType("image/png");
        picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
        picture->setDescription(utf8(PolishJapanese));
        picture->setPicture(TagLib::ByteVector("\x89PNG\r\n\x1a\n", 8));
        f.ID3v2Tag(true)->addFrame(picture);
        ASSERT_TRUE(f.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone, TagLib::ID3v2::v4));
    }
    openEditor({0});
    auto *pictures = find<QTreeWidget>("ListView5");
    ASSERT_EQ(pictures->topLevelItemCount(), 1);
    EXPECT_EQ(pictures->topLevelItem(0)->text(1), PolishJapanese);
    auto *label = find<QLabel>("keptFramesLabel");
    EXPECT_EQ(label->text(), QStringLiteral("1 more frame kept as it is"));
    QStringList ids;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<KeptFramesDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->list->topLevelItemCount(); ++i)
            ids << dialog->list->topLevelItem(i)->text(0);
        QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    });
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("PRIV")}));
}

} // namespace
} // namespace tagvane::testing
