// Files the window meets in the wild: named pipes, devices and folders named
// like MP3 files, which it refuses without ever blocking, and names that are
// not valid UTF-8, which it lists, opens, writes, renames and deletes.

#include "files_fixture.h"

#include "id3v2/Idtag24.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagvane::testing {
namespace {

class SpecialFilesTest : public FilesTest {
public:
    std::string rawMusic(const std::string &name) const { return musicDir.path().toStdString() + "/" + name; }

    static bool exists(const std::string &path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0;
    }
    static bool isFifo(const std::string &path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

    // 300 bytes of "audio" under a name given as bytes, with an ID3v2.4 title.
    static void makeRawSong(const std::string &path, const std::string &title) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << path;
        const std::string audio(300, '\x55');
        ASSERT_EQ(::write(fd, audio.data(), audio.size()), ssize_t(audio.size()));
        ::close(fd);
        if (title.empty())
            return;
        ID3v24 v2;
        v2.FileName = path;
        v2.ReadTag(std::string(), false);
        v2.Title = title;
        v2.WriteTag();
    }

    static std::string titleOf(const std::string &path) {
        ID3v24 v2;
        v2.FileName = path;
        v2.ReadTag(std::string(), false);
        return v2.Title;
    }

    QStringList shownFileList() const {
        QStringList out;
        for (int r = 0; r < find<FileListModel>("fileModel")->rowCount(); ++r)
            out << find<FileListModel>("fileModel")->index(r).data().toString();
        return out;
    }

    // Clicks the row; when it is highlighted already, the click alone would
    // change nothing (after "Write Tag" the current item is the first row).
    void chooseRow(int row) const {
        find<QTreeView>("selectionList")->selectionModel()->clearSelection();
        clickRow(find<QTreeView>("selectionList"), row);
        ASSERT_EQ(form->currentSelectionRow(), row + 1);
    }

    // The one message shown since the last clear; its text.
    QString onlyMessage() const {
        const auto messages = platform.callsOf(QStringLiteral("message"));
        EXPECT_EQ(messages.size(), 1u);
        if (messages.empty())
            return {};
        EXPECT_EQ(messages.back().message.icon, UiPlatform::Icon::Error);
        return messages.back().message.text;
    }

    void addTemplate(const QString &frameName) const {
        find<QLineEdit>("prefixEdit")->clear();
        find<QComboBox>("frameNameCombo")->setCurrentIndex(find<QComboBox>("frameNameCombo")->findText(frameName));
        find<QLineEdit>("suffixEdit")->clear();
        clickNamed("templateAddButton");
    }

    void renameAll() {
        clickNamed("ToolButton8");
        platform.calls.clear();
        platform.messageAnswers = {UiPlatform::Button::Yes};
        clickNamed("renameButton");
    }
};

// Each command that opens the file is refused with a message that says what
// the entry is, and the window goes on. Should a refusal come too late, the
// open would block for good: the guard then ends the test instead.
TEST_F(SpecialFilesTest, PipesDevicesAndFoldersNamedLikeMp3FilesAreRefusedWithoutBlocking) {
    HangGuard guard(60);
    makeRawSong(rawMusic("ok.mp3"), "Ok");
    const std::string fifo = rawMusic("song.mp3");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    QDir(musicDir.path()).mkdir(QStringLiteral("folder.mp3"));
    form->showFolder(musicDir.path());
    form->rereadFileList();
    // The pipe is listed, so the user sees it; the folder is not.
    EXPECT_EQ(fileListNames(), (QStringList{QStringLiteral("ok.mp3"), QStringLiteral("song.mp3")}));
    addFiles({0, 1});
    // Rows for entries the file list does not offer, as a list could hold them.
    find<SelectionListModel>("selection")->append({QStringLiteral("folder.mp3")}, makerealpath(musicDir.path()));
    find<SelectionListModel>("selection")->append({QStringLiteral("null")}, QStringLiteral("/dev/"));
    const QString pipeRefusal =
        QStringLiteral("Cannot open \"%1\": it is a named pipe, not a regular file").arg(QString::fromStdString(fifo));

    // Opening the editor.
    const struct {
        int row;
        QString text;
    } opens[] = {
        {1, pipeRefusal},
        {2, QStringLiteral("Cannot open \"%1\": it is a folder, not a regular file")
                .arg(music(QStringLiteral("folder.mp3")))},
        {3, QStringLiteral("Cannot open \"/dev/null\": it is a device, not a regular file")},
    };
    for (const auto &o : opens) {
        SCOPED_TRACE(o.row);
        chooseRow(o.row);
        platform.calls.clear();
        clickTab(QStringLiteral("IdTag v. 2.4"));
        EXPECT_EQ(onlyMessage(), o.text);
        EXPECT_EQ(form->leftTab(), TForm1::Mp3FileTab);
        EXPECT_EQ(find<QStackedWidget>("pageArea")->currentIndex(), int(TForm1::FileBrowserPage));
    }

    // "Kill Tag".
    chooseRow(1);
    platform.calls.clear();
    platform.messageAnswers = {UiPlatform::Button::Yes};
    clickNamed("ToolButton10");
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 2u); // the question, then the refusal
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).back().message.text, pipeRefusal);

    // "Write for all" from the open regular file: it stops at the pipe.
    chooseRow(0);
    clickTab(QStringLiteral("IdTag v. 2.4"));
    ASSERT_EQ(form->leftTab(), TForm1::IdTagTab);
    platform.calls.clear();
    platform.messageAnswers = {UiPlatform::Button::Yes};
    clickNamed("writeForAllButton");
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).back().message.text, pipeRefusal);
    EXPECT_FALSE(form->batchRunning());
    EXPECT_EQ(titleOf(rawMusic("ok.mp3")), "Ok"); // written before the pipe was met
    form->leftTabChanged(TForm1::Mp3FileTab);
    form->setLeftTab(TForm1::Mp3FileTab);

    // The batch rename: the first file is renamed, the pipe stops the batch.
    addTemplate(QStringLiteral("Title"));
    renameAll();
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).back().message.text, pipeRefusal);
    EXPECT_TRUE(exists(rawMusic("Ok.mp3")));
    EXPECT_TRUE(isFifo(fifo));
    EXPECT_FALSE(form->batchRunning());
}

TEST_F(SpecialFilesTest, ANameThatIsNotUtf8IsListedOpenedWrittenRenamedAndDeleted) {
    const std::string latin1 = rawMusic("caf\xE9.mp3");
    const std::string other = rawMusic("b\xFF.mp3");
    makeRawSong(latin1, "Old title");
    makeRawSong(other, "");
    form->showFolder(musicDir.path());
    form->rereadFileList();
    EXPECT_EQ(shownFileList(), (QStringList{QString::fromUtf8("bÿ.mp3"), QString::fromUtf8("café.mp3")}));
    addFiles({0, 1});
    EXPECT_EQ(selectionColumn(1), (QStringList{QString::fromUtf8("bÿ.mp3"), QString::fromUtf8("café.mp3")}));

    // Opened and written under its own bytes.
    chooseRow(1);
    clickTab(QStringLiteral("IdTag v. 2.4"));
    ASSERT_EQ(form->leftTab(), TForm1::IdTagTab);
    EXPECT_EQ(find<QLineEdit>("Edit1")->text(), QStringLiteral("Old title"));
    find<QLineEdit>("Edit1")->setText(QStringLiteral("New title"));
    platform.calls.clear();
    clickNamed("writeTagButton");
    EXPECT_TRUE(platform.callsOf(QStringLiteral("message")).empty());
    EXPECT_EQ(titleOf(latin1), "New title");

    // "Kill Tag" on it blanks its tag.
    chooseRow(1);
    platform.calls.clear();
    platform.messageAnswers = {UiPlatform::Button::Yes};
    clickNamed("ToolButton10");
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 1u); // only the question
    EXPECT_EQ(titleOf(latin1), "");
    makeRawSong(latin1, "Renamed");

    // "Delete File" on the other one.
    chooseRow(0);
    platform.calls.clear();
    platform.messageAnswers = {UiPlatform::Button::Yes};
    clickNamed("ToolButton11");
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 1u);
    EXPECT_FALSE(exists(other));
    EXPECT_EQ(selectionColumn(1), QStringList{QString::fromUtf8("café.mp3")});

    // Renamed from its tag.
    addTemplate(QStringLiteral("Title"));
    renameAll();
    EXPECT_EQ(platform.callsOf(QStringLiteral("message")).size(), 1u);
    EXPECT_FALSE(exists(latin1));
    EXPECT_TRUE(exists(rawMusic("Renamed.mp3")));
    EXPECT_EQ(selectionColumn(1), QStringList{QStringLiteral("Renamed.mp3")});
}

} // namespace
} // namespace tagvane::testing
