// Settings files and picture folders that are damaged, huge or planted: the
// window still starts and ends, with sane values, and writes only its own file.

#include "settings_fixture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <sys/stat.h>
#include <unistd.h>

namespace tagvane::testing {
namespace {

// Builds three keys for each row number from `from` to `to`; for example, row 2 gives
// "2Prefix=p2", "2Framename=Title" and "2Suffix=s2", which `templates()` shows as "p2|Title|s2".
QByteArray templateRows(int from, int to) {
    QByteArray rows;
    for (int i = from; i <= to; ++i) {
        const QByteArray n = QByteArray::number(i);
        rows += n + "Prefix=p" + n + "\n" + n + "Framename=Title\n" + n + "Suffix=s" + n + "\n";
    }
    return rows;
}

// The expected lists show that the count only caps the rows. With a count of 5, row 1 and a
// lowercase "3suffix" give three entries, and the gap reads as "||". Keys such as "01Prefix",
// "99Other" or those under another section add no row.
TEST_F(SettingsTest, TheTemplateCountIsBoundedByTheRowsInTheFile) {
    struct Case {
        const char *what;
        QByteArray file;
        QStringList rows;
    };
    const Case cases[] = {
        {"the largest int, no rows", "[Rename Template]\nNumberOfItems=2147483647\n", {}},
        {"100,000, two rows",
         "[Rename Template]\nNumberOfItems=100000\n" + templateRows(1, 2),
         {QStringLiteral("p1|Title|s1"), QStringLiteral("p2|Title|s2")}},
        {"a gap: the missing row reads empty",
         "[Rename Template]\nNumberOfItems=5\n" + templateRows(1, 1) + "3suffix=x\n",
         {QStringLiteral("p1|Title|s1"), QStringLiteral("||"), QStringLiteral("||x")}},
        {"rows beyond the count stay unread",
         "[Rename Template]\nNumberOfItems=1\n" + templateRows(1, 3),
         {QStringLiteral("p1|Title|s1")}},
        {"negative", "[Rename Template]\nNumberOfItems=-4\n" + templateRows(1, 2), {}},
        {"numbers that are no row",
         "[Rename Template]\nNumberOfItems=99\n1Prefix=a\n01Prefix=b\n99Other=c\n",
         {QStringLiteral("a||")}},
        {"keys of another section", "[Rename Template]\nNumberOfItems=9\n[Path]\n5Prefix=x\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A count near the int limit could keep the start looping; the guard ends the test instead
        // of letting it hang.
        HangGuard guard(60);
        // Each case's bytes are written inside the restart, so that start reads this case's file.
        restart([&] { writeBytes(ini(), c.file); });
        EXPECT_EQ(templates(), c.rows);
    }
}

TEST_F(SettingsTest, APositionFarOffEveryScreenOpensOnThePrimaryOne) {
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    // Each left value, paired with a top near the int limit, lies far off every screen. The ends
    // of int also check that placing the window does not overflow.
    for (const QByteArray &left : {QByteArray("2147483647"), QByteArray("-2147483648"), QByteArray("2147483000"),
                                   QByteArray("1048577"), QByteArray("99999")}) {
        SCOPED_TRACE(left.toStdString());
        restart([&] { writeBytes(ini(), "[Position]\nLeft=" + left + "\nTop=2147483600\n"); });
        // The position goes into the failure message so a bad placement can be seen.
        EXPECT_TRUE(primary.contains(form->frameGeometry().topLeft())) << form->pos().x() << "," << form->pos().y();
    }
}

TEST_F(SettingsTest, ThreeThousandTemplateRowsComeAndGoWhole) {
    restart([&] { writeBytes(ini(), "[Rename Template]\nNumberOfItems=3000\n" + templateRows(1, 3000)); });
    ASSERT_EQ(find<QTreeWidget>("templateList")->topLevelItemCount(), 3000);
    EXPECT_EQ(templates().at(2999), QStringLiteral("p3000|Title|s3000"));
    // Column 0 holds the prefix, so the last row is written back as "last|Title|s3000".
    find<QTreeWidget>("templateList")->topLevelItem(2999)->setText(0, QStringLiteral("last"));
    restart();
    ASSERT_EQ(find<QTreeWidget>("templateList")->topLevelItemCount(), 3000);
    EXPECT_EQ(templates().at(0), QStringLiteral("p1|Title|s1"));
    EXPECT_EQ(templates().at(2999), QStringLiteral("last|Title|s3000"));
    const QByteArray text = bytes(ini());
    // Exactly 3000 prefixes: the end writes each row once, with none repeated or dropped.
    EXPECT_EQ(text.count("Prefix="), 3000);
}

// Links named like the settings file plus ".new", ".tmp", "~" or ".bak" all point at the victim.
// If the end wrote through any of them, "precious" would change.
TEST_F(SettingsTest, PlantedLinksBesideTheSettingsAreNeverFollowed) {
    const QString victim = music(QStringLiteral("victim.txt"));
    writeBytes(victim, "precious");
    restart([&] {
        writeBytes(ini(), "[Position]\nLeft=100\nTop=100\n");
        for (const char *planted : {".new", ".tmp", "~", ".bak"})
            ASSERT_TRUE(QFile::link(victim, ini() + QLatin1String(planted)));
    });
    // A new position gives the end something to write, so the check on "Left=120" shows the write
    // happened.
    form->move(120, 110);
    form.reset();
    EXPECT_EQ(bytes(victim), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo(ini()).isSymLink());
    EXPECT_TRUE(bytes(ini()).contains("Left=120"));
}

// Here the settings file is itself a link. The end updates the target in place and keeps the link
// and the foreign "[Mine]" section.
TEST_F(SettingsTest, ASettingsLinkStaysALinkAndItsTargetIsUpdated) {
    const QString target = music(QStringLiteral("shared.ini"));
    restart([&] {
        QFile::remove(ini());
        writeBytes(target, "[Position]\nLeft=90\nTop=80\n[Mine]\nkey=kept\n");
        ASSERT_TRUE(QFile::link(target, ini()));
    });
    EXPECT_EQ(form->pos(), QPoint(90, 80));
    form->move(130, 140);
    form.reset();
    EXPECT_EQ(QFileInfo(ini()).symLinkTarget(), target);
    const QByteArray text = bytes(target);
    EXPECT_TRUE(text.contains("Left=130\nTop=140\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("[Mine]\nkey=kept\n"));
}

TEST_F(SettingsTest, ANamedPipeAsSettingsFileNeitherBlocksTheStartNorTheEnd) {
    HangGuard guard(60);
    restart([&] {
        QFile::remove(ini());
        ASSERT_EQ(mkfifo(QFile::encodeName(ini()).constData(), 0600), 0);
    });
    // The pipe gives the start nothing, so the default position holds.
    EXPECT_EQ(form->pos(), QPoint(73, 56));
    // Clearing the recorded calls leaves only the messages shown at the end.
    platform.calls.clear();
    form.reset();
    const auto messages = platform.callsOf(QStringLiteral("message"));
    // Exactly one error, and the pipe is left as it was, not replaced by a regular file.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message.text, QStringLiteral("Unable to write to ") + ini());
    EXPECT_TRUE(QFileInfo(ini()).exists());
    EXPECT_FALSE(QFileInfo(ini()).isFile());
}

TEST_F(SettingsTest, ThreeThousandLeftoverPicturesAreAllRemoved) {
    // Even numbers get ".BMP" and odd ones ".jpg", so picture0.BMP and picture1.jpg check that the
    // extension matches whatever its case.
    for (int i = 0; i < 3000; ++i)
        writeBytes(
            temp(QStringLiteral("picture%1.%2").arg(i).arg(i % 2 ? QStringLiteral("jpg") : QStringLiteral("BMP"))),
            "x");
    writeBytes(temp(QStringLiteral("notes.txt")), "stays");
    form.reset();
    EXPECT_EQ(tempFiles(), QStringList{QStringLiteral("notes.txt")});
}

} // namespace
} // namespace tagvane::testing
