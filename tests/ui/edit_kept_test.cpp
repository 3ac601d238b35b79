// Frames the editor cannot show: counted at the editor's foot, kept by
// "Write Tag", left out by "Write for all".

#include "edit_fixture.h"

#include <QLabel>

namespace tagvane::testing {
namespace {

// Builds one version 2.4 frame: four ID bytes, a four-byte size, two zero flag bytes, then the
// content. The size excludes these ten header bytes.
QByteArray frame(const char *id, const QByteArray &content) {
    QByteArray f(id, 4);
    const int n = int(content.size());
    // The size is synchsafe, seven bits per byte with each top bit clear. For example, n = 200
    // gives the bytes 00 00 01 48, since 200 >> 7 is 1 and 200 & 0x7f is 72.
    f.append(char((n >> 21) & 0x7f))
        .append(char((n >> 14) & 0x7f))
        .append(char((n >> 7) & 0x7f))
        .append(char(n & 0x7f));
    f.append(2, '\0'); // flags
    return f + content;
}

// A v2.4 tag with a Latin-1 title, a private frame and a UTF-16 artist, then audio.
QByteArray taggedFile() {
    // Each text frame opens with an encoding byte. TIT2 uses 0 (Latin-1). TPE1 uses 1 (UTF-16)
    // with the FF FE byte-order mark, so "AB" follows as little-endian pairs. The PRIV frame is an
    // owner string, a NUL, then two data bytes.
    QByteArray frames = frame("TIT2", QByteArray("\0Song", 5)) + frame("PRIV", QByteArray("owner\0\x01\x02", 8)) +
                        frame("TPE1", QByteArray("\x01\xff\xfe"
                                                 "A\0B\0",
                                                 7));
    // The header's size field counts the frames and the 20 padding bytes, but not the 10-byte
    // header itself.
    const int size = int(frames.size()) + 20; // with padding
    // "ID3", major version 4, revision 0, no flags.
    QByteArray tag("ID3\x04\x00\x00", 6);
    tag.append(char((size >> 21) & 0x7f))
        .append(char((size >> 14) & 0x7f))
        .append(char((size >> 7) & 0x7f))
        .append(char(size & 0x7f));
    // After the padding come 3000 bytes of 0x55 as the audio.
    return tag + frames + QByteArray(20, '\0') + QByteArray(3000, '\x55');
}

// A v2.2 frame: three-letter ID, 24-bit size, no flags.
QByteArray frame22(const char *id, const QByteArray &content) {
    // In version 2.2 the size is a plain 24-bit big-endian number, not synchsafe. Ten bytes of
    // content give 00 00 0A.
    const int n = int(content.size());
    return QByteArray(id, 3) + char((n >> 16) & 0xff) + char((n >> 8) & 0xff) + char(n & 0xff) + content;
}

QByteArray tag22(const QByteArray &frames) {
    // The tag header stays synchsafe even in version 2.2, and here it is followed by 10 padding
    // bytes.
    const int size = int(frames.size()) + 10; // with padding
    QByteArray tag("ID3\x02\x00\x00", 6);
    tag.append(char((size >> 21) & 0x7f))
        .append(char((size >> 14) & 0x7f))
        .append(char((size >> 7) & 0x7f))
        .append(char(size & 0x7f));
    return tag + frames + QByteArray(10, '\0') + QByteArray(3000, '\x55');
}

class KeptFramesTest : public EditTest {
public:
    // A failed open returns from this helper only, not from the calling test, so a later step that
    // reads the file is where such a failure would show.
    void writeFile(const char *name, const QByteArray &bytes) const {
        QFile f(mp3Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(KeptFramesTest, FootCountsThemAndWriteTagKeepsThem) {
    const QString path = mp3Path("a.mp3");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(taggedFile());
    }
    openEditor({0});
    auto *label = form->findChild<QLabel *>(QStringLiteral("keptFramesLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    // The UTF-16 artist shows in its field; the private frame is the one left to count.
    EXPECT_EQ(label->text(), QStringLiteral("1 more frame kept as it is"));
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), q(std::string("Song", 4)));
    EXPECT_EQ(find<QLineEdit>("Edit17")->text(), QStringLiteral("AB"));

    find<QLineEdit>("Edit3")->setText(QStringLiteral("New album"));
    clickNamed("writeTagButton");

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The private frame must come back byte for byte: size 8 in synchsafe form, flags zero. The
    // UTF-16 artist keeps its encoding byte and byte-order mark even though the editor displayed
    // it in a field.
    EXPECT_TRUE(bytes.contains(QByteArray("PRIV\0\0\0\x08\0\0owner\0\x01\x02", 18)));
    EXPECT_TRUE(bytes.contains(QByteArray("TPE1\0\0\0\x07\0\0\x01\xff\xfe"
                                          "A\0B\0",
                                          17)));
    // Only the album was changed through the form, and the change reaches the file.
    EXPECT_EQ(read24(path)->Album, "New album");
}

TEST_F(KeptFramesTest, FileWithoutSuchFramesShowsNoCount) {
    writeMp3("a.mp3", [](ID3v24 &t) { t.Title = "Plain"; });
    openEditor({0});
    // The label is hidden when every frame in the tag has a place in the form.
    EXPECT_TRUE(form->findChild<QLabel *>(QStringLiteral("keptFramesLabel"))->isHidden());
}

TEST_F(KeptFramesTest, WriteForAllCarriesOnlyTheShownKeptFramesIntoEveryFile) {
    {
        QFile f(mp3Path("a.mp3"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(taggedFile());
    }
    writeMp3("b.mp3", {});
    openEditor({0, 1});
    // This queues the Yes answer for the confirmation that "Write for all" asks before it writes.
    platform.messageAnswers.push_back(UiPlatform::Button::Yes);
    clickNamed("writeForAllButton");
    for (const char *name : {"a.mp3", "b.mp3"}) {
        QFile f(mp3Path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The private frame disappears even from a.mp3, the file it came from.
        EXPECT_FALSE(bytes.contains("PRIV")) << name;
        // The artist the field shows, as it was stored.
        EXPECT_TRUE(bytes.contains(QByteArray("TPE1\0\0\0\x07\0\0\x01\xff\xfe"
                                              "A\0B\0",
                                              17)))
            << name;
        // The title that a.mp3 showed is also written into b.mp3.
        EXPECT_EQ(read24(mp3Path(name))->Title, std::string("Song", 4)) << name;
    }
}

TEST_F(KeptFramesTest, FootNamesTheFramesAWriteDrops) {
    struct Case {
        QByteArray frames;
        QString label, allIds;
    };
    // Case one has five frames. The title and comment are shown, the two RVA frames and XYZ are
    // counted as 3, and each ID is listed only once. Case two has six unknown IDs: the label names
    // the first five and then "...", while the tooltip names all six.
    const Case cases[] = {
        // A comment is brought to version 2.4 and kept (the comments list
        // shows it, so it is not counted); a volume adjustment and an ID no
        // version defines have no 2.4 form.
        {frame22("TT2", QByteArray("\0Song", 5)) + frame22("COM", QByteArray("\0engd\0text", 10)) +
             frame22("RVA", QByteArray(10, '\x01')) + frame22("XYZ", "abc") + frame22("RVA", QByteArray(10, '\x02')),
         QStringLiteral("3 frames dropped on writing: RVA, XYZ"), QStringLiteral(": RVA, XYZ")},
        {frame22("XA1", "a") + frame22("XA2", "a") + frame22("XA3", "a") + frame22("XA4", "a") + frame22("XA5", "a") +
             frame22("XA6", "a"),
         QStringLiteral("6 frames dropped on writing: XA1, XA2, XA3, XA4, XA5, ..."),
         QStringLiteral(": XA1, XA2, XA3, XA4, XA5, XA6")},
    };
    auto *label = form->findChild<QLabel *>(QStringLiteral("keptFramesLabel"));
    ASSERT_NE(label, nullptr);
    int i = 0;
    for (const Case &c : cases) {
        // Each case gets its own file, d0.mp3 then d1.mp3, so the second case starts from a file
        // the editor has not seen.
        const std::string name = "d" + std::to_string(i++) + ".mp3";
        writeFile(name.c_str(), tag22(c.frames));
        openAlone(name);
        // This checks that the editor actually moved to the new file before its label is read.
        ASSERT_EQ(form->currentFile(), mp3Path(name.c_str()));
        EXPECT_FALSE(label->isHidden());
        EXPECT_EQ(label->text(), c.label);
        EXPECT_TRUE(label->toolTip().endsWith(c.allIds)) << label->toolTip().toStdString();

        clickNamed("writeTagButton");
        QFile f(mp3Path(name.c_str()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The write turns the version 2.2 tag into a version 2.4 one.
        ASSERT_TRUE(bytes.startsWith(QByteArray("ID3\x04", 4)));
        // The search covers everything except the last 3128 bytes (3000 + 128). Every ID is
        // checked in both cases, so case one also proves the XA IDs are absent.
        for (const char *id : {"RVA", "XYZ", "XA1", "XA6"})
            EXPECT_FALSE(bytes.left(bytes.size() - 3000 - 128).contains(id)) << id;
    }
    // The second file opened afresh shows nothing of the first one's frames.
    EXPECT_FALSE(label->text().contains(QStringLiteral("kept")));
}

} // namespace
} // namespace tagvane::testing

namespace tagvane::testing {
namespace {

class ChangedByAnotherProgramTest : public EditTest {};

TEST_F(ChangedByAnotherProgramTest, WriteTagRefusesAndWritesNothing) {
    const QString path = mp3Path("a.mp3");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(taggedFile());
    }
    // The editor has already read the tag at this point; the file is replaced after that.
    openEditor({0});
    // Another program strips the tag while the editor shows the file.
    const QByteArray theirs(4000, '\x55');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(theirs);
    }
    find<QLineEdit>("Edit3")->setText(QStringLiteral("New album"));
    clickNamed("writeTagButton");

    const auto *shown = platform.lastMessage();
    ASSERT_NE(shown, nullptr);
    // The write is refused with a message telling the user to open the file again.
    EXPECT_TRUE(shown->message.text.contains(QStringLiteral("was changed by another program; open it again")))
        << shown->message.text.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file must still hold exactly the other program's bytes, with no new album and no tag.
    EXPECT_EQ(f.readAll(), theirs);
}

} // namespace
} // namespace tagvane::testing
