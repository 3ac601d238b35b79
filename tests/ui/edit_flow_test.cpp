// Opening files in the editor, writing one or all of them, the copy buttons.

#include "edit_fixture.h"
#include "fieldmapping.h"

#include "languages/languages.h"

#include <QFile>

using namespace std::string_literals;

namespace tagvane::testing {
namespace {

// Every plain ID3v2.4 value gets its own text; the composer holds two values
// separated by NUL with a final NUL, which the editor must hand back unchanged.
std::string plainValue(const MappedField &f) {
    // Edit19 is the composer field, as the write test further down shows.
    if (std::string(f.name) == "Edit19")
        return "Bach\0Handel\0"s;
    // Each other field gets its own name plus byte 0xE9, a Windows-1252 character, so the
    // conversion to the screen and back is tested on every field.
    return std::string(f.name) + " v\xE9";
}

// Fills every text-shown field through member pointers, then dates of differing precision,
// language, key and one or two entries for each list.
void fillEverything(ID3v24 &t) {
    for (const MappedField &f : kMappedFields)
        if (f.v2 != nullptr && f.shown == Shown::Text)
            t.*f.v2 = plainValue(f);
    t.ContentType = "(17)";
    t.RecordTime = "2003-05-17";
    t.RelaseTime = "2003";
    // The dates cover year only, year and month, a time of day and a one-digit month, each kept as
    // written when left alone.
    t.OrigTime = "2003-05";
    t.EncodingTime = "2003-05-17T10:30";
    t.TagTime = "2003-5";
    t.Language = "eng";
    t.InitialKey = "C#m";
    // Descriptions end in a NUL, and the last argument is the entry's index, counted from 1.
    t.SetComment("first\0"s, "deu", "comment one", 1);
    t.SetComment("second\0"s, "eng", "line 1\r\nline 2", 2);
    t.SetLyric("song\0"s, "fra", "la la", 1);
    t.SetUserText("mood\0"s, "calm", 1);
    t.SetUserUrl("home\0"s, "http://example.org/", 1);
    t.SetTerms("eng", "free to share", 1);
}

// Values that the v1 fields Edit42 to Edit47 and ComboBox4 must show.
void fillV1(Id3v1 &t) {
    t.Title = "Old title";
    t.Artist = "Old artist";
    t.Album = "Old album";
    t.Year = "1999";
    t.Comment = "Old comment";
    t.Genre = "Rock";
    t.TrackNum = "5";
}

using Strings = std::vector<std::string>;

// Returns one string per column, or an empty list when the row is missing, since a null item ends
// the loop.
Strings rowTexts(const QTreeWidget *list, int row) {
    Strings out;
    const QTreeWidgetItem *item = list->topLevelItem(row);
    for (int c = 0; item != nullptr && c < list->columnCount(); ++c)
        out.push_back(item->text(c).toStdString());
    return out;
}

TEST_F(EditTest, FileWithEveryFrameShowsAllAndWritesItBackUnchanged) {
    const QString path = writeMp3("full.mp3", fillEverything, fillV1);
    openEditor({0});

    // q() turns the stored Windows-1252 bytes into the UTF-8 text the field shows.
    for (const MappedField &f : kMappedFields) {
        if (f.v2 != nullptr && f.shown == Shown::Text) {
            EXPECT_EQ(find<QLineEdit>(f.name)->text(), q(plainValue(f))) << f.name;
        }
    }
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), QStringLiteral("(17)"));
    // Dates show as day.month.year with underscores for the missing parts: "2003" gives
    // "__.__.2003", and "2003-5" gives "__._5.2003".
    EXPECT_EQ(find<QLineEdit>("MaskEdit1")->displayText(), QStringLiteral("17.05.2003"));
    EXPECT_EQ(find<QLineEdit>("MaskEdit2")->displayText(), QStringLiteral("__.__.2003"));
    EXPECT_EQ(find<QLineEdit>("MaskEdit3")->displayText(), QStringLiteral("__.05.2003"));
    EXPECT_EQ(find<QLineEdit>("MaskEdit4")->displayText(), QStringLiteral("17.05.2003"));
    EXPECT_EQ(find<QLineEdit>("MaskEdit5")->displayText(), QStringLiteral("__._5.2003"));
    // The language code "eng" is shown by its name.
    EXPECT_EQ(find<QComboBox>("ComboBox2")->currentText(), QStringLiteral("English"));
    EXPECT_EQ(find<QComboBox>("ComboBox3")->currentText(), QStringLiteral("C#m"));

    // A comment row holds its index, its description without the final NUL, its language name and
    // its text.
    EXPECT_EQ(rowTexts(find<QTreeWidget>("ListView4"), 0), (Strings{"1", "first", "German", "comment one"}));
    EXPECT_EQ(rowTexts(find<QTreeWidget>("ListView4"), 1), (Strings{"2", "second", "English", "line 1\r\nline 2"}));
    EXPECT_EQ(rowTexts(find<QTreeWidget>("ListView3"), 0), (Strings{"1", "song", "French", "la la"}));
    EXPECT_EQ(rowTexts(find<QTreeWidget>("ListView7"), 0), (Strings{"1", "mood", "calm"}));
    EXPECT_EQ(rowTexts(find<QTreeWidget>("ListView2"), 0), (Strings{"1", "home", "http://example.org/"}));
    EXPECT_EQ(rowTexts(find<QTreeWidget>("ListView6"), 0), (Strings{"1", "English", "free to share"}));

    EXPECT_EQ(find<QLineEdit>("Edit42")->text(), QStringLiteral("5"));
    EXPECT_EQ(find<QLineEdit>("Edit43")->text(), QStringLiteral("Old title"));
    EXPECT_EQ(find<QLineEdit>("Edit44")->text(), QStringLiteral("Old artist"));
    EXPECT_EQ(find<QLineEdit>("Edit45")->text(), QStringLiteral("1999"));
    EXPECT_EQ(find<QLineEdit>("Edit46")->text(), QStringLiteral("Old album"));
    EXPECT_EQ(find<QLineEdit>("Edit47")->text(), QStringLiteral("Old comment"));
    EXPECT_EQ(find<QComboBox>("ComboBox4")->currentText(), QStringLiteral("Rock"));

    // Writing goes back to the file browser on the Mp3 File tab, with no busy state left and no
    // message shown.
    clickNamed("writeTagButton");
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);
    EXPECT_EQ(platform.busyDepth, 0);
    EXPECT_TRUE(platform.callsOf(QStringLiteral("message")).empty());

    ID3v24 expected;
    fillEverything(expected);
    const auto back = read24(path);
    // Date fields are left out of this loop and checked one by one below.
    for (const MappedField &f : kMappedFields) {
        if (f.v2 != nullptr && f.shown != Shown::Date) {
            EXPECT_EQ((*back).*f.v2, expected.*f.v2) << f.name;
        }
    }
    // Date fields left alone give back the stored time stamps, time of day included.
    EXPECT_EQ(back->RecordTime, "2003-05-17");
    EXPECT_EQ(back->RelaseTime, "2003");
    EXPECT_EQ(back->OrigTime, "2003-05");
    EXPECT_EQ(back->EncodingTime, "2003-05-17T10:30");
    EXPECT_EQ(back->TagTime, "2003-5");
    ASSERT_EQ(back->CommentList.Count, 2);
    // The description keeps its final NUL when read back.
    EXPECT_EQ(back->CommentList.Description[2], "second\0"s);
    EXPECT_EQ(back->CommentList.Text[2], "line 1\r\nline 2");
    EXPECT_EQ(back->LyricsList.Count, 1);
    EXPECT_EQ(back->UserTextList.Value[1], "calm");
    EXPECT_EQ(back->UserUrlList.Url[1], "http://example.org/");
    EXPECT_EQ(back->TermsList.Language[1], "eng");
    // The v1 tag is written as well and comes back unchanged.
    const auto v1 = read1(path);
    EXPECT_EQ(v1->Title, "Old title");
    EXPECT_EQ(v1->Year, "1999");
    EXPECT_EQ(v1->Genre, "Rock");
    EXPECT_EQ(v1->TrackNum, "5");
}

TEST_F(EditTest, EditedTextIsStoredAsWindows1252WhenItFitsElseAsUtf8) {
    const QString path = writeMp3("a.mp3", fillEverything);
    openEditor({0});
    // The composer's é and € both have Windows-1252 bytes; the conductor's Omega has none.
    find<QLineEdit>("Edit19")->setText(QStringLiteral("Caf\u00e9 \u20ac"));
    find<QLineEdit>("Edit20")->setText(QStringLiteral("Caf\u00e9 \u20ac \u03a9"));
    clickNamed("writeTagButton");
    const auto back = read24(path);
    EXPECT_EQ(back->Composer, "Caf\xE9 \x80");
    // Omega has no Windows-1252 byte: the conductor goes as UTF-8, which the model leaves empty.
    EXPECT_EQ(back->Conductor, "");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The conductor frame: ID, size 13 (one encoding byte 3 for UTF-8, then 12 text bytes), two
    // flag bytes and the text; the length of 23 is given because the bytes hold NULs.
    EXPECT_TRUE(f.readAll().contains(QByteArray("TPE3\0\0\0\x0d\0\0\x03"
                                                "Caf\xc3\xa9 \xe2\x82\xac \xce\xa9",
                                                23)));
}

TEST_F(EditTest, FileWithoutTagsOpensEmptyAndGetsBothTags) {
    // The other file is written second so the editor shows its values first, and the switch to row
    // 1 must clear them all.
    const QString path = writeMp3("bare.mp3", {});
    // A file shown before leaves nothing behind.
    writeMp3("a.mp3", fillEverything, fillV1);
    openEditor({0, 1}, 0);
    clickTab(QStringLiteral("Mp3 File"));
    clickRow(find<QTreeView>("selectionList"), 1);
    clickTab(QStringLiteral("IdTag v. 2.4"));
    // Row 1 of the selection list has to be the bare file.
    ASSERT_EQ(form->currentFile(), path);
    // Each mapped field must be empty in its own kind of widget: an empty mask, an empty line or
    // an empty combo text.
    for (const MappedField &f : kMappedFields) {
        if (f.shown == Shown::Date) {
            EXPECT_EQ(find<QLineEdit>(f.name)->displayText(), QStringLiteral("__.__.____")) << f.name;
        } else if (f.shown == Shown::Text) {
            EXPECT_TRUE(find<QLineEdit>(f.name)->text().isEmpty()) << f.name;
        } else {
            EXPECT_TRUE(find<QComboBox>(f.name)->currentText().isEmpty()) << f.name;
        }
    }
    for (QTreeWidget *l :
         {find<QTreeWidget>("ListView2"), find<QTreeWidget>("ListView3"), find<QTreeWidget>("ListView4"),
          find<QTreeWidget>("ListView6"), find<QTreeWidget>("ListView7")})
        EXPECT_EQ(l->topLevelItemCount(), 0);

    // Edit1 is the v2 title and Edit43 the v1 title; setting one of each makes both tags get
    // written.
    find<QLineEdit>("Edit1")->setText(QStringLiteral("New"));
    find<QLineEdit>("Edit43")->setText(QStringLiteral("New v1"));
    clickNamed("writeTagButton");
    const auto back = read24(path);
    EXPECT_TRUE(back->Id3v2present);
    EXPECT_EQ(back->Title, "New");
    // An empty date mask writes no record time.
    EXPECT_EQ(back->RecordTime, "");
    const auto v1 = read1(path);
    EXPECT_TRUE(v1->ID3v1Present);
    EXPECT_EQ(v1->Title, "New v1");
}

TEST_F(EditTest, LanguageAndKeyConversions) {
    struct Case {
        const char *language, *key;
        QString shownLanguage, shownKey;
        const char *storedLanguage, *storedKey;
    };
    const Case cases[] = {
        // Left alone, both go back as stored, even where a name has a second code.
        {"spa", "Am", QStringLiteral("Spanish"), QStringLiteral("Am"), "spa", "Am"},
        {"qqq", "g#M", QStringLiteral("qqq"), QStringLiteral("G#m"), "qqq", "g#M"},
        {"eng", "h", QStringLiteral("English"), QStringLiteral("H"), "eng", "h"},
    };
    // Each case has its own file, opened alone, so no values from an earlier case remain.
    int i = 0;
    for (const Case &c : cases) {
        const std::string name = "c" + std::to_string(i++) + ".mp3";
        const QString path = writeMp3(name.c_str(), [&](ID3v24 &t) {
            t.Title = "x";
            t.Language = c.language;
            t.InitialKey = c.key;
        });
        openAlone(name);
        ASSERT_EQ(form->currentFile(), path);
        EXPECT_EQ(find<QComboBox>("ComboBox2")->currentText(), c.shownLanguage) << c.language;
        EXPECT_EQ(find<QComboBox>("ComboBox3")->currentText(), c.shownKey) << c.key;
        clickNamed("writeTagButton");
        const auto back = read24(path);
        EXPECT_EQ(back->Language, c.storedLanguage) << c.language;
        EXPECT_EQ(back->InitialKey, c.storedKey) << c.key;
    }
}

// Records the progress bar and the counter at each processEvents call, so every step of a batch
// can be checked.
class WriteForAllTest : public EditTest {
protected:
    std::vector<int> progress;
    Strings counters;
    void watchProgress() {
        platform.onProcessEvents = [this] {
            progress.push_back(find<QProgressBar>("editorProgress")->value());
            counters.push_back(find<QLabel>("editorCounter")->text().toStdString());
        };
    }
};

TEST_F(WriteForAllTest, EveryFileGetsTheSameTagWithProgress) {
    const QString a = writeMp3("a.mp3", fillEverything, fillV1);
    const QString b = writeMp3("b.mp3", {});
    const QString c = writeMp3("c.mp3", [](ID3v24 &t) {
        t.Title = "c's own";
        t.SetComment("c only\0"s, "eng", "gone", 1);
        t.SetComment("c two\0"s, "eng", "gone", 2);
        t.SetComment("c three\0"s, "eng", "gone", 3);
    });
    openEditor({0, 1, 2}, 0);
    find<QLineEdit>("Edit1")->setText(QStringLiteral("Shared"));
    // Answers Yes to the question the batch asks first.
    platform.messageAnswers.push_back(UiPlatform::Button::Yes);
    int refused = -1;
    watchProgress();
    // Chains onto the recorder, so progress is still logged.
    auto base = platform.onProcessEvents;
    platform.onProcessEvents = [&, base] {
        base();
        // Another command while the batch runs is refused.
        const auto beeps = platform.callsOf(QStringLiteral("beep")).size();
        // A click on Cancel while the batch runs may only beep; refused counts the beeps from that
        // one click.
        find<QPushButton>("cancelEditingButton")->click();
        refused = int(platform.callsOf(QStringLiteral("beep")).size() - beeps);
    };
    clickNamed("writeForAllButton");

    const auto *ask = platform.lastMessage();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->message.title, QStringLiteral("Caution"));
    EXPECT_EQ(ask->message.text, QStringLiteral("Do you realy want to tag all files in the selection list?"));
    EXPECT_EQ(ask->message.icon, UiPlatform::Icon::Question);
    EXPECT_EQ(ask->message.defaultButton, UiPlatform::Button::No);
    // Three files give 1/3 = 33.3 rounded to 33, 2/3 = 66.7 rounded to 67, then 100.
    EXPECT_EQ(progress, (std::vector<int>{33, 67, 100}));
    EXPECT_EQ(counters, (Strings{"1 of 3", "2 of 3", "3 of 3"}));
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(platform.busyDepth, 0);
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);
    // Every file gets the whole tag shown in the editor: c loses its own three comments for a's
    // two, and b, which had no tags, gets a's v1 album too.
    for (const QString &p : {a, b, c}) {
        const auto t = read24(p);
        EXPECT_EQ(t->Title, "Shared") << p.toStdString();
        ASSERT_EQ(t->CommentList.Count, 2) << p.toStdString();
        EXPECT_EQ(t->CommentList.Description[1], "first\0"s);
        EXPECT_EQ(t->LyricsList.Count, 1);
        EXPECT_EQ(t->TermsList.Count, 1);
        EXPECT_EQ(t->RecordTime, "2003-05-17");
        EXPECT_EQ(read1(p)->Album, "Old album") << p.toStdString();
    }
}

TEST_F(WriteForAllTest, NoWritesNothing) {
    const QString a = writeMp3("a.mp3", {});
    openEditor({0});
    find<QLineEdit>("Edit1")->setText(QStringLiteral("Not written"));
    platform.messageAnswers.push_back(UiPlatform::Button::No);
    clickNamed("writeForAllButton");
    EXPECT_FALSE(read24(a)->Id3v2present);
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("editorPage"));
}

TEST_F(WriteForAllTest, ProgressRoundsHalvesToEven) {
    for (const char *n : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3", "6.mp3", "7.mp3", "8.mp3"})
        writeMp3(n, {});
    openEditor({0, 1, 2, 3, 4, 5, 6, 7});
    watchProgress();
    platform.messageAnswers.push_back(UiPlatform::Button::Yes);
    clickNamed("writeForAllButton");
    // Eight files step by 12.5; halves round to the even neighbour: 12.5 to 12, 37.5 to 38, 62.5
    // to 62, 87.5 to 88.
    EXPECT_EQ(progress, (std::vector<int>{12, 25, 38, 50, 62, 75, 88, 100}));
    EXPECT_EQ(counters.back(), "8 of 8");
}

TEST_F(WriteForAllTest, OneFileIsWrittenTwiceAndEndsAtOneOfOne) {
    const QString a = writeMp3("a.mp3", {});
    openEditor({0});
    watchProgress();
    platform.messageAnswers.push_back(UiPlatform::Button::Yes);
    clickNamed("writeForAllButton");
    // One file gives a single step, straight to 100.
    EXPECT_EQ(progress, std::vector<int>{100});
    EXPECT_EQ(counters, Strings{"1 of 1"});
    EXPECT_TRUE(read24(a)->Id3v2present);
}

TEST_F(WriteForAllTest, AFileGoneInTheMiddleStopsTheRunThere) {
    const QString a = writeMp3("a.mp3", {});
    const QString b = writeMp3("b.mp3", {});
    const QString c = writeMp3("c.mp3", {});
    openEditor({0, 1, 2}, 0);
    // b is removed after it was listed, so the batch fails on the second file.
    ASSERT_TRUE(QFile::remove(b));
    find<QLineEdit>("Edit1")->setText(QStringLiteral("T"));
    platform.messageAnswers.push_back(UiPlatform::Button::Yes);
    clickNamed("writeForAllButton");

    const auto *error = platform.lastMessage();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message.icon, UiPlatform::Icon::Error);
    // The run stops at b: the counter stays at "1 of 3", the editor page stays, busy state and the
    // batch flag are cleared, a is written and c is untouched.
    EXPECT_EQ(find<QProgressBar>("editorProgress")->value(), 33);
    EXPECT_EQ(find<QLabel>("editorCounter")->text(), QStringLiteral("1 of 3"));
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("editorPage"));
    EXPECT_EQ(platform.busyDepth, 0);
    EXPECT_FALSE(form->batchRunning());
    EXPECT_EQ(read24(a)->Title, "T");
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_FALSE(read24(c)->Id3v2present);
}

TEST_F(EditTest, CopyToV1) {
    const QString path = writeMp3("a.mp3", [](ID3v24 &t) {
        t.Title = std::string(40, 'T');
        t.TrackNum = "5/12";
        t.LeadPerformer = "Artist";
        t.Album = "Album";
        t.ContentType = "(17)";
    });
    openEditor({0});
    clickNamed("copyToV1Button");
    // The v1 field shows the whole 40-character title, but only 30 are kept when written.
    EXPECT_EQ(find<QLineEdit>("Edit43")->text(), QString(40, u'T'));
    EXPECT_EQ(find<QLineEdit>("Edit42")->text(), QStringLiteral("5/12"));
    EXPECT_EQ(find<QLineEdit>("Edit44")->text(), QStringLiteral("Artist"));
    EXPECT_EQ(find<QLineEdit>("Edit46")->text(), QStringLiteral("Album"));
    // With no release date, the year becomes four spaces, and the stored genre text matches no
    // list entry, so no v1 genre is chosen.
    EXPECT_EQ(find<QLineEdit>("Edit45")->text(), QStringLiteral("    "));
    EXPECT_EQ(find<QComboBox>("ComboBox4")->currentIndex(), -1);

    // A release year and a genre of the list, letter case aside.
    find<QComboBox>("ComboBox1")->setEditText(QStringLiteral("rOCK"));
    // "17052003" fills the release mask as 17.05.2003, whose year goes to v1; the genre matches
    // "Rock" whatever the letter case.
    find<QLineEdit>("MaskEdit2")->setText(QStringLiteral("17052003"));
    clickNamed("copyToV1Button");
    EXPECT_EQ(find<QLineEdit>("Edit45")->text(), QStringLiteral("2003"));
    EXPECT_EQ(find<QComboBox>("ComboBox4")->currentText(), QStringLiteral("Rock"));

    // An empty release date copies as an empty year, as the read-back below shows.
    find<QLineEdit>("MaskEdit2")->setText(QString());
    clickNamed("copyToV1Button");
    clickNamed("writeTagButton");
    const auto v1 = read1(path);
    EXPECT_EQ(v1->Title, std::string(30, 'T'));
    // The track "5/12" is stored in v1 as "5".
    EXPECT_EQ(v1->TrackNum, "5");
    EXPECT_EQ(v1->Year, "");
    EXPECT_EQ(read24(path)->Title, std::string(40, 'T'));
}

TEST_F(EditTest, CopyFromV1) {
    // The v2 genre "Jazz" is replaced by v1's "Rock", and year 1999 becomes the release date
    // 01.01.1999.
    writeMp3(
        "a.mp3", [](ID3v24 &t) { t.ContentType = "Jazz"; }, fillV1);
    openEditor({0});
    clickNamed("copyFromV1Button");
    EXPECT_EQ(find<QLineEdit>("Edit4")->text(), QStringLiteral("5"));
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), QStringLiteral("Old title"));
    EXPECT_EQ(find<QLineEdit>("Edit17")->text(), QStringLiteral("Old artist"));
    EXPECT_EQ(find<QLineEdit>("Edit3")->text(), QStringLiteral("Old album"));
    EXPECT_EQ(find<QLineEdit>("MaskEdit2")->displayText(), QStringLiteral("01.01.1999"));
    EXPECT_EQ(find<QComboBox>("ComboBox1")->currentText(), QStringLiteral("Rock"));
    EXPECT_TRUE(find<QLineEdit>("Edit9")->text().isEmpty()); // nothing else changes

    // With an empty v1 year and genre, the date keeps its "01.01." part with a blank year, and the
    // genre is emptied.
    find<QLineEdit>("Edit45")->setText(QString());
    find<QComboBox>("ComboBox4")->setCurrentIndex(-1);
    clickNamed("copyFromV1Button");
    EXPECT_EQ(find<QLineEdit>("MaskEdit2")->displayText(), QStringLiteral("01.01.____"));
    EXPECT_TRUE(find<QComboBox>("ComboBox1")->currentText().isEmpty());
}

TEST_F(EditTest, CancelEditingWritesNothingAndResetsTheCurrentItem) {
    const QString a = writeMp3("a.mp3", {});
    const QString b = writeMp3("b.mp3", {});
    // Row 1 (b) is opened, so Cancel must leave b untagged, and the next opening falls back to the
    // first file.
    openEditor({0, 1}, 1);
    find<QLineEdit>("Edit1")->setText(QStringLiteral("Not written"));
    clickNamed("cancelEditingButton");
    EXPECT_EQ(find<QStackedWidget>("pageArea")->currentWidget(), find("fileBrowserPage"));
    EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);
    EXPECT_FALSE(read24(b)->Id3v2present);
    // Opening again without a pick opens the first file.
    clickTab(QStringLiteral("IdTag v. 2.4"));
    EXPECT_EQ(form->currentFile(), a);
}

} // namespace
} // namespace tagvane::testing
