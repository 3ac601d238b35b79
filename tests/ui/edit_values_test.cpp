// What "Write Tag" makes of date fields and of converted values the user
// typed or left alone: valid time stamps, and stored bytes kept as they are.

#include "edit_fixture.h"

#include <QFile>

using namespace std::string_literals;

namespace tagvane::testing {
namespace {

QByteArray fileBytes(const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

class DateValuesTest : public EditTest {
public:
    // Types into a date field as a user does: clear it, then type each given
    // part at the start of its slot; an empty part stays blank.
    void typeDate(QLineEdit *edit, const char *day, const char *month, const char *year) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        const std::pair<int, const char *> parts[] = {{0, day}, {3, month}, {6, year}};
        for (const auto &[at, digits] : parts) {
            if (*digits == '\0')
                continue;
            edit->setCursorPosition(at);
            QTest::keyClicks(edit, QString::fromLatin1(digits));
        }
    }
};

// The five date fields with their frame IDs, in the order of the field table.
struct DateField {
    const char *edit; // the field's object name
    std::string ID3v24::*value;
    const char *frame;
};
const DateField dateFields[] = {
    {"MaskEdit1", &ID3v24::RecordTime, "TDRC"}, {"MaskEdit2", &ID3v24::RelaseTime, "TDRL"},
    {"MaskEdit3", &ID3v24::OrigTime, "TDOR"},   {"MaskEdit4", &ID3v24::EncodingTime, "TDEN"},
    {"MaskEdit5", &ID3v24::TagTime, "TDTG"},
};

TEST_F(DateValuesTest, TypedDatesBecomeTimeStampsAsPreciseAsTyped) {
    struct Case {
        const char *day, *month, *year;
        const char *expected;
    };
    // One case per date field.
    const Case cases[] = {
        {"17", "05", "2003", "2003-05-17"},
        {"", "05", "2003", "2003-05"},
        {"", "", "2003", "2003"},
        // A day without a month has no place in a time stamp.
        {"17", "", "2003", "2003"},
        {"", "", "", ""},
    };
    const QString path = writeMp3("a.mp3", [](ID3v24 &t) {
        t.Title = "x";
        t.RecordTime = "1999-12-31T23:59";
        t.RelaseTime = "1999";
        t.OrigTime = "1999-12";
        t.EncodingTime = "1999-12-31";
        t.TagTime = "1999-12-31";
    });
    openEditor({0});
    for (size_t i = 0; i < std::size(cases); ++i)
        typeDate(find<QLineEdit>(dateFields[i].edit), cases[i].day, cases[i].month, cases[i].year);
    // Nothing typed here was refused.
    find<QLineEdit>("Edit1")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform.callsOf(QStringLiteral("message")).empty());

    clickNamed("writeTagButton");
    const auto back = read24(path);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ((*back).*dateFields[i].value, cases[i].expected) << dateFields[i].frame;
    // The emptied field writes no frame at all.
    EXPECT_FALSE(fileBytes(path).contains("TDTG"));
}

TEST_F(DateValuesTest, UntouchedDateFieldsWriteTheStoredTimeStampByteForByte) {
    const char *stored[] = {"2003-05-17T10:30", "2003-5", "2003", "2003-05-17T10:30:05", "c. 1990"};
    const QString path = writeMp3("a.mp3", [&](ID3v24 &t) {
        for (size_t i = 0; i < std::size(dateFields); ++i)
            t.*dateFields[i].value = stored[i];
    });
    openEditor({0});
    // Shown by position as before: the time of day is not shown.
    EXPECT_EQ(find<QLineEdit>("MaskEdit1")->displayText(), QStringLiteral("17.05.2003"));
    EXPECT_EQ(find<QLineEdit>("MaskEdit2")->displayText(), QStringLiteral("__._5.2003"));
    find<QLineEdit>("Edit3")->setText(QStringLiteral("Changed album"));
    clickNamed("writeTagButton");
    const auto back = read24(path);
    EXPECT_EQ(back->Album, "Changed album");
    for (size_t i = 0; i < std::size(dateFields); ++i)
        EXPECT_EQ((*back).*dateFields[i].value, stored[i]) << dateFields[i].frame;
}

TEST_F(DateValuesTest, FileWithoutDatesGetsNoDateFrames) {
    const QString path = writeMp3("a.mp3", [](ID3v24 &t) { t.Title = "x"; });
    openEditor({0});
    clickNamed("writeTagButton");
    const QByteArray bytes = fileBytes(path);
    ASSERT_TRUE(bytes.startsWith("ID3"));
    EXPECT_TRUE(bytes.contains("TIT2"));
    for (const DateField &d : dateFields) {
        EXPECT_FALSE(bytes.contains(d.frame)) << d.frame;
        EXPECT_FALSE(bytes.contains("-  -")) << d.frame;
    }
}

TEST_F(DateValuesTest, ChangedDateLosesTheTimeOfDayAndCopyFromV1GivesTheFirstOfJanuary) {
    const QString path = writeMp3(
        "a.mp3", [](ID3v24 &t) { t.RecordTime = "2003-05-17T10:30"; }, [](Id3v1 &t) { t.Year = "1987"; });
    openEditor({0});
    typeDate(find<QLineEdit>("MaskEdit1"), "18", "05", "2003");
    clickNamed("copyFromV1Button");
    clickNamed("writeTagButton");
    const auto back = read24(path);
    EXPECT_EQ(back->RecordTime, "2003-05-18");
    EXPECT_EQ(back->RelaseTime, "1987-01-01");
}

// Values ending in a NUL, and values the conversions do not know.
TEST_F(EditTest, ConvertedValuesLookUpToTheFirstNulAndUnknownOnesShowAsStored) {
    struct Case {
        std::string language, key, genre;
        QString shownLanguage, shownKey, shownGenre;
        bool keyIsListItem;
    };
    const Case cases[] = {
        {"eng\0"s, "C#m\0"s, "Rock\0"s, QStringLiteral("English"), QStringLiteral("C#m"), QStringLiteral("Rock"), true},
        {"English"s, "Bb\0"s, "Synthwave\0"s, QStringLiteral("English"), QStringLiteral("Bb"),
         QStringLiteral("Synthwave"), false},
        {"ENG"s, "B flat minor"s, "(17)Rock\0Pop\0"s, QStringLiteral("ENG"), QStringLiteral("B flat minor"),
         QStringLiteral("(17)Rock"), false},
        {"xyz\0"s, "a#M"s, "Jazz"s, QStringLiteral("xyz"), QStringLiteral("A#m"), QStringLiteral("Jazz"), true},
    };
    int i = 0;
    for (const Case &c : cases) {
        const std::string name = "n" + std::to_string(i++) + ".mp3";
        const QString path = writeMp3(name.c_str(), [&](ID3v24 &t) {
            t.Title = "x";
            t.Language = c.language;
            t.InitialKey = c.key;
            t.ContentType = c.genre;
        });
        openAlone(name);
        ASSERT_EQ(form->currentFile(), path);
        EXPECT_EQ(find<QComboBox>("ComboBox2")->currentText(), c.shownLanguage) << name;
        EXPECT_EQ(find<QComboBox>("ComboBox3")->currentText(), c.shownKey) << name;
        EXPECT_EQ(find<QComboBox>("ComboBox3")->currentIndex() >= 0, c.keyIsListItem) << name;
        EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), c.shownGenre) << name;
        // Another value changes; these three stay as stored, NULs included.
        find<QLineEdit>("Edit1")->setText(QStringLiteral("changed"));
        clickNamed("writeTagButton");
        const auto back = read24(path);
        EXPECT_EQ(back->Title, "changed");
        EXPECT_EQ(back->Language, c.language) << name;
        EXPECT_EQ(back->InitialKey, c.key) << name;
        EXPECT_EQ(back->ContentType, c.genre) << name;
    }
}

TEST_F(EditTest, TextEndingInANulShowsWithoutItAndKeepsItWhileLeftAlone) {
    const QString path = writeMp3("a.mp3", [](ID3v24 &t) {
        t.Title = "Song\0"s;
        t.Album = "Album\0"s;
        t.Composer = "Bach\0Handel"s;
    });
    openEditor({0});
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), QStringLiteral("Song"));
    EXPECT_EQ(find<QLineEdit>("Edit3")->text(), QStringLiteral("Album"));
    // Several parts are shown with their separator.
    EXPECT_EQ(find<QLineEdit>("Edit19")->text(), q("Bach\0Handel"s));
    // Typed at the end, as a user appends to a title.
    find<QLineEdit>("Edit1")->setFocus();
    find<QLineEdit>("Edit1")->end(false);
    QTest::keyClicks(find<QLineEdit>("Edit1"), QStringLiteral(" (live)"));
    clickNamed("writeTagButton");
    const auto back = read24(path);
    EXPECT_EQ(back->Title, "Song (live)");
    EXPECT_EQ(back->Album, "Album\0"s);
    EXPECT_EQ(back->Composer, "Bach\0Handel"s);
}

TEST_F(EditTest, ConvertedValuesTheUserChangesAreWrittenAsChosen) {
    const QString path = writeMp3("a.mp3", [](ID3v24 &t) {
        t.Language = "English"s;
        t.InitialKey = "Bb\0"s;
        t.ContentType = "Rock\0"s;
    });
    openEditor({0});
    // The genre is recognised for the ID3v1.1 page despite its NUL.
    clickNamed("copyToV1Button");
    EXPECT_EQ(find<QComboBox>("ComboBox4")->currentText(), QStringLiteral("Rock"));

    find<QComboBox>("ComboBox2")->setCurrentIndex(find<QComboBox>("ComboBox2")->findText(QStringLiteral("German")));
    find<QComboBox>("ComboBox3")->setEditText(QStringLiteral("Hb"));
    find<QComboBox>("ComboBox1")->setEditText(QStringLiteral("Blues"));
    clickNamed("writeTagButton");
    const auto back = read24(path);
    EXPECT_EQ(back->Language, "deu");
    EXPECT_EQ(back->InitialKey, "Hb");
    EXPECT_EQ(back->ContentType, "Blues");
    EXPECT_EQ(read1(path)->Genre, "Rock");
}

} // namespace
} // namespace tagvane::testing
