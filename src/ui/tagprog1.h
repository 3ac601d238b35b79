#pragma once

// The main window: the frame with its two left tabs and their toolbars, the
// page area, the command guard, the two tags and the routines the program
// names. Each page is a class of its own (browserpage.h, editorpage.h,
// renamerpage.h); the editor page holds the field table (editorfields.h),
// the entry lists (entrylistpanel.h) and the images page (imagespage.h).

#include "ui/browserpage.h"
#include "ui/clickablepicture.h"
#include "ui/currentitem.h"
#include "ui/nativename.h"
#include "ui/picturefolder.h"
#include "ui/settingsstore.h"
#include "ui/uiplatform.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace tagvane {

class ID3v24;
class TForm2;
class TForm3;
class TagEditorPage;
class TurboRenamerPage;
class Id3v1;
class ProgramRun;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // programFolder holds "tagvane.ini", "Temp" and "Export Images"; native path.
    TForm1(const QString &programFolder, UiPlatform &platform, QWidget *parent = nullptr);
    ~TForm1() override;

    enum Page { FileBrowserPage = 0, EditorPage = 1, RenamerPage = 2, AboutPage = 3 };
    enum SubPage {
        AudioDescription = 0,
        PersonalInformation = 1,
        WwwPages = 2,
        LyricsTextsComments = 3,
        Images = 4,
        CopyrightInformations = 5,
        Miscellaneous = 6,
        Id3v11 = 7,
    };
    enum LeftTab { Mp3FileTab = 0, IdTagTab = 1 };

    // ---- Shared mechanisms

    // Runs a command: catches InOutError and any other exception and shows its
    // message in the program's error box, so nothing leaves through the event
    // loop. While a batch runs, further commands are refused.
    void runCommand(const std::function<void()> &handler);
    // Runs handler inside runCommand whenever the button is clicked by the user.
    void command(QAbstractButton *button, std::function<void()> handler);
    // True while a batch command lets events through between its files.
    bool batchRunning() const { return batchDepth_ > 0; }
    // Keeps every other command of the window from running while it lives.
    class BatchScope {
    public:
        explicit BatchScope(TForm1 &form);
        ~BatchScope();
        BatchScope(const BatchScope &) = delete;
        BatchScope &operator=(const BatchScope &) = delete;

    private:
        TForm1 &form_;
    };

    UiPlatform &platform() { return platform_; }
    const QString &programFolder() const { return programFolder_; }
    // Where reads write the pictures of a tag, and its cleanup at the end.
    PictureFolder &pictureFolder() { return pictureFolder_; }
    UiPlatform::Button showMessage(const QString &title, const QString &text, UiPlatform::Icon icon,
                                   int buttons = int(UiPlatform::Button::Ok),
                                   UiPlatform::Button defaultButton = UiPlatform::Button::Ok);

    // ---- Navigation (program code: shows state, runs no handler)

    void showPage(Page page);
    void showSubPage(SubPage page);
    // Switches the left tab without running the tab-change event.
    void setLeftTab(LeftTab tab);
    LeftTab leftTab() const;
    // Shows a toolbar button pressed without running its action.
    void pressButton(QToolButton *button);
    // The tab-change event, as a click on the tab runs it.
    void leftTabChanged(LeftTab tab);
    // The "Mp3 File" side: browser page, "File Browser" pressed, file list re-read,
    // current item the first selection-list row.
    void showBrowsingSide();
    // Lets the window process pending events; batches call it between files.
    void refreshform();
    // The end of a batch: back to the file browser, re-read, which says `result`.
    void showBatchEnd(const QString &result);

    // ---- Selection list, for every part (positions are 1-based)

    int selectionCount() const;
    QString selectionFile(int n) const;
    QString selectionPath(int n) const;
    QString selectionFullPath(int n) const; // Path followed by File
    void setSelectionFile(int n, const QString &file);
    bool selectionHasSelectedRow() const;
    // Position of the current item when it is a selection-list row, else 0.
    int currentSelectionRow() const;
    void removeCurrentSelectionRow();
    void rereadFileList();
    // Selects the folder in the tree, which makes the file list show it.
    void showFolder(const QString &folder);
    QString fileListFolder() const;

    // The current item of all row lists.
    CurrentItem current;

    // The two tag components, owned for the whole run; every part of the window
    // reads and writes through these.
    std::unique_ptr<ID3v24> tag24;
    std::unique_ptr<Id3v1> tag1;

    // The entry dialog and the picture dialog; main creates them after the
    // window, tests create their own. nullptr until set.
    TForm2 *Form2 = nullptr;
    TForm3 *Form3 = nullptr;

    // ---- Controls of the frame
    QWidget *leftTabs;
    QPushButton *tabMp3File;
    QPushButton *tabIdTag;
    QStackedWidget *toolbars;
    QToolButton *ToolButton13; // File Browser
    QToolButton *ToolButton8;  // Turbo Renamer
    QToolButton *ToolButton9;  // Play File
    QToolButton *ToolButton10; // Kill Tag
    QToolButton *ToolButton11; // Delete File
    QToolButton *ToolButton2;  // Audio Description
    QToolButton *ToolButton5;  // Personal Information
    QToolButton *ToolButton4;  // Lyrics/Texts/Comments
    QToolButton *ToolButton1;  // WWW Pages
    QToolButton *ToolButton3;  // Images
    QToolButton *ToolButton6;  // Copyright Informations
    QToolButton *ToolButton7;  // Miscellaneous
    QToolButton *ToolButton12; // ID3v1.1
    QLabel *aboutLabel;
    ClickablePicture *aboutPicture;
    QStackedWidget *pageArea;
    QWidget *aboutPage;

    // ---- File browser page
    BrowserPage *browser_ = nullptr;

    // ---- Editor page
    TagEditorPage *editor_ = nullptr;

    // ---- Turbo Renamer page
    TurboRenamerPage *renamer_ = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void connectNavigation();

    QString programFolder_;
    // This run's journal and picture folder; what a run that died left is
    // put right when it starts.
    std::unique_ptr<ProgramRun> run_;
    UiPlatform &platform_;
    QButtonGroup *leftTabGroup_ = nullptr;
    LeftTab tab_ = Mp3FileTab;
    int batchDepth_ = 0;
    bool shown_ = false;

    // ==== Editing flow ====
public:
    void Readtags();
    void cleaneditboxes();
    void writeframetoedit();
    void writetag1edit();
    void WriteTimeToEdit();
    void readuserurl();
    void readcomments();
    void readUSLT();
    void readUSER();
    void readuserText();

    // The editor's foot commands, as their buttons run them.
    void writeTag();
    void writeForAll();
    void copyToV1();
    void copyFromV1();
    void cancelEditing();

    // The file open in the editor (Path followed by File), native.
    const QString &currentFile() const { return currentFile_; }

private:
    void setupEditing();
    void writeCurrentFile();

    QString currentFile_;

    // ==== Pictures ====
public:
    // Adds a row to the picture list for each picture of tag24; the caller empties it first.
    void readpicture();
    // Hides the images page's view; the editing flow calls it before every read.
    void hidePicturePreview();

    // ==== File commands, renamer, settings ====
public:
    void FormShow();
    void FormDestroy();

    // The settings file; main sets where it is.
    SettingsStore &settings() { return settings_; }
    // The folder part of a file name, up to and including its last separator;
    // empty for a bare name.
    static QString extractdialogpath(const QString &fileName);

    void ShowRenamePreview();
    void RenameSelection();
    void appendTemplate(const QString &prefix, const QString &frameName, const QString &suffix);

private:
    void setupFileCommands();
    void playFile();
    void killTag();
    void deleteFile();

    PictureFolder pictureFolder_;
    SettingsStore settings_;

    // ==== The window on the desktop ====
public:
    // Adds files and folders (a folder: its "*.mp3" files, sorted), as the
    // command line or a drop gives them, to the selection list; the first one
    // added becomes the current item. One message names each path left out.
    void openGivenPaths(const QStringList &paths);
    // Opens the selection list's row after (+1) or before (-1) the open file.
    void openNeighbour(int step);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setupDesktop();
    void setupShortcuts();
    void setTabOrders();
    // Adds what it can; `problems` holds lines already found for the message.
    void addGivenPaths(const QStringList &paths, QStringList problems);
    // Moves the window so that its frame's corner is at `position`, also when
    // the window manager frames it only after it is shown.
    void placeFrameAt(QPoint position);
    // The selection-list row of the file open in the editor, 1-based; 0 for none.
    int openRow_ = 0;
    // The folder the browser showed once the settings were read; "LastFolder"
    // is written only when the user went elsewhere.
    QString startFolder_;
};

} // namespace tagvane
