/*
 * Builds the main window and routes every user action through one guard. buildFrame creates two
 * left tabs, each with a stacked toolbar, plus an About picture and a page area that stacks the
 * browser, editor, renamer and About pages. connectNavigation wires their clicks, each through
 * runCommand, which refuses commands while a batch runs and turns an escaping exception into an
 * error box. BatchScope counts nesting and, while any batch is open, makes the window an
 * application-wide event filter that swallows user input to it. The selection-list methods at the
 * end only forward to the browser page.
 */
#include "ui/tagprog1.h"

#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "platform/InOutError.h"
#include "platform/programrun.h"
#include "ui/aboutpage.h"
#include "ui/editorpage.h"
#include "ui/imagespage.h"
#include "ui/nativename.h"
#include "ui/pictureview.h"
#include "ui/renamerpage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <exception>

// Resources of a static library must be registered by hand, from the global namespace.
static void registerTagvaneResources() {
    Q_INIT_RESOURCE(tagprog1);
}

namespace tagvane {

namespace {

// The toolbars, top to bottom; each entry names the member, its hint and icon.
struct ToolbarButton {
    // A pointer to a TForm1 member, so makeButton can store each new button in the field the table
    // names through this->*button.
    QToolButton *TForm1::*button;
    const char *name;
    const char *hint;
    const char *icon;
    // Only checkable buttons join their toolbar's exclusive group; Play File, Kill Tag and Delete
    // File stay plain action buttons.
    bool toggle;
};

// Table order is screen order: the button at index i is placed at y = 2 + i * 38, so Delete File
// (index 4) sits at y 154.
constexpr ToolbarButton mp3FileToolbar[] = {
    {&TForm1::ToolButton13, "ToolButton13", "File Browser", "filebrowser", true},
    {&TForm1::ToolButton8, "ToolButton8", "Turbo Renamer", "renamer", true},
    {&TForm1::ToolButton9, "ToolButton9", "Play File", "play", false},
    {&TForm1::ToolButton10, "ToolButton10", "Kill Tag", "killtag", false},
    {&TForm1::ToolButton11, "ToolButton11", "Delete File", "deletefile", false},
};

// Buttons are bound to their sub-page here, by name; the third and fourth
// buttons show the fourth and third sub-pages.
struct SubPageButton {
    ToolbarButton button;
    TForm1::SubPage page;
};

constexpr SubPageButton idTagToolbar[] = {
    {{&TForm1::ToolButton2, "ToolButton2", "Audio Description", "audio", true}, TForm1::AudioDescription},
    {{&TForm1::ToolButton5, "ToolButton5", "Personal Information", "personal", true}, TForm1::PersonalInformation},
    {{&TForm1::ToolButton4, "ToolButton4", "Lyrics/Texts/Comments", "texts", true}, TForm1::LyricsTextsComments},
    {{&TForm1::ToolButton1, "ToolButton1", "WWW Pages", "www", true}, TForm1::WwwPages},
    {{&TForm1::ToolButton3, "ToolButton3", "Images", "images", true}, TForm1::Images},
    {{&TForm1::ToolButton6, "ToolButton6", "Copyright Informations", "copyright", true}, TForm1::CopyrightInformations},
    {{&TForm1::ToolButton7, "ToolButton7", "Miscellaneous", "misc", true}, TForm1::Miscellaneous},
    {{&TForm1::ToolButton12, "ToolButton12", "ID3v1.1", "id3v1", true}, TForm1::Id3v11},
};

// The event types eventFilter swallows during a batch; paint, timer and resize events are not
// listed, so the window keeps redrawing.
bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

// pictureFolder_ is built from run_->pictureFolder(), which works only because run_ is declared
// before pictureFolder_ in the class and members are initialized in declaration order.
TForm1::TForm1(const QString &programFolder, UiPlatform &platform, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      current(this), tag24(std::make_unique<ID3v24>()), tag1(std::make_unique<Id3v1>()), programFolder_(programFolder),
      run_(std::make_unique<ProgramRun>(toNativePath(programFolder))), platform_(platform),
      pictureFolder_(programFolder, fromNativePath(run_->pictureFolder())), settings_(programFolder) {
    // Registered before buildFrame, whose icons load from ":/tagvane/icons" and would come up
    // empty otherwise.
    registerTagvaneResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tagvane v1.2 - by the Tagvane team"));
    // Every control keeps its place; the frame adds its border and title bar
    // around this client area to give the window its outer size.
    setFixedSize(670, 472);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    // The frame comes first because connectNavigation connects to the tab group, toolbar buttons
    // and About picture that buildFrame creates.
    buildFrame();
    connectNavigation();

    // At start: "Mp3 File", the file browser page, the first sub-page.
    setLeftTab(Mp3FileTab);
    showPage(FileBrowserPage);
    showSubPage(AudioDescription);
    pressButton(ToolButton13);
    pressButton(ToolButton2);

    setupEditing();
    setupFileCommands();
    setupDesktop();
}

TForm1::~TForm1() {
    // Routed through runCommand so an exception from FormDestroy becomes an error box instead of
    // leaving the destructor.
    runCommand([this] { FormDestroy(); });
}

void TForm1::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // shown_ limits FormShow to the first show; later show events, such as restoring from
    // minimized, do not run it again.
    if (!shown_) {
        shown_ = true;
        runCommand([this] { FormShow(); });
    }
}

// ---- The frame: left tabs with their toolbars, the About picture, the page area

void TForm1::buildFrame() {
    leftTabs = new QWidget(this);
    leftTabs->setObjectName(QStringLiteral("leftTabs"));
    leftTabs->setGeometry(0, 0, 73, 361);

    // Tabs drawn as buttons, one above the other.
    leftTabGroup_ = new QButtonGroup(this);
    leftTabGroup_->setExclusive(true);
    // Each tab's button id is its LeftTab value, so idClicked can cast the id back and setLeftTab
    // can find the button with leftTabGroup_->button(tab).
    const auto makeTab = [this](const char *name, const QString &caption, int top, int id) {
        auto *b = new QPushButton(caption, leftTabs);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setGeometry(0, top, 73, 22);
        leftTabGroup_->addButton(b, id);
        return b;
    };
    tabMp3File = makeTab("tabMp3File", QStringLiteral("Mp3 File"), 0, Mp3FileTab);
    tabIdTag = makeTab("tabIdTag", QStringLiteral("IdTag v. 2.4"), 23, IdTagTab);

    // Each toolbar's index in this stack equals its LeftTab value because makeToolbar adds the Mp3
    // File bar first and the IdTag bar second.
    toolbars = new QStackedWidget(leftTabs);
    toolbars->setObjectName(QStringLiteral("toolbars"));
    toolbars->setGeometry(0, 48, 73, 313);
    toolbars->setFrameShape(QFrame::StyledPanel);

    const auto makeToolbar = [this](const char *name) {
        auto *bar = new QWidget(toolbars);
        bar->setObjectName(QString::fromLatin1(name));
        toolbars->addWidget(bar);
        auto *group = new QButtonGroup(bar);
        group->setExclusive(true);
        return std::make_pair(bar, group);
    };
    const auto makeButton = [this](QWidget *bar, QButtonGroup *group, const ToolbarButton &box, int index) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(box.name));
        b->setToolTip(QString::fromLatin1(box.hint));
        b->setIcon(QIcon(QStringLiteral(":/tagvane/icons/%1.svg").arg(QString::fromLatin1(box.icon))));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        // Buttons are 39 wide and centered in the 73-wide column: 16 + 39 + 18. Each 38-high slot
        // starts at y = 2 + index * 38.
        b->setGeometry(16, 2 + index * 38, 39, 38);
        b->setCheckable(box.toggle);
        if (box.toggle)
            group->addButton(b);
        // Fills TForm1's named field, e.g. ToolButton13, which later code uses in command() and
        // pressButton().
        this->*box.button = b;
    };

    auto [mp3Bar, mp3Group] = makeToolbar("mp3FileToolbar");
    int i = 0;
    for (const auto &box : mp3FileToolbar)
        makeButton(mp3Bar, mp3Group, box, i++);
    auto [idTagBar, idTagGroup] = makeToolbar("idTagToolbar");
    i = 0;
    for (const auto &box : idTagToolbar)
        makeButton(idTagBar, idTagGroup, box.button, i++);

    aboutLabel = new QLabel(QStringLiteral("About"), this);
    aboutLabel->setObjectName(QStringLiteral("aboutLabel"));
    aboutLabel->setGeometry(0, 382, 73, 16);
    aboutLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    aboutPicture = new ClickablePicture(this);
    aboutPicture->setObjectName(QStringLiteral("aboutPicture"));
    aboutPicture->setGeometry(0, 398, 73, 73);
    aboutPicture->setToolTip(QStringLiteral("About"));
    aboutPicture->setScaledContents(true);
    aboutPicture->setPixmap(QIcon(QStringLiteral(":/tagvane/icons/about.svg")).pixmap(73, 73));
    aboutPicture->setCursor(Qt::PointingHandCursor);

    // The add order below, browser, editor, renamer, About, gives indexes 0 to 3. These match the
    // Page values that showPage passes straight to setCurrentIndex.
    pageArea = new QStackedWidget(this);
    pageArea->setObjectName(QStringLiteral("pageArea"));
    pageArea->setGeometry(80, 0, 585, 465);
    browser_ = new BrowserPage(*this, pageArea);
    pageArea->addWidget(browser_);
    editor_ = new TagEditorPage(*this, pageArea);
    pageArea->addWidget(editor_);
    renamer_ = new TurboRenamerPage(*this, pageArea);
    pageArea->addWidget(renamer_);
    // The enum value of the same name hides the class here.
    aboutPage = new tagvane::AboutPage(*this, pageArea);
    pageArea->addWidget(aboutPage);
}

void TForm1::connectNavigation() {
    connect(leftTabGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        const auto tab = static_cast<LeftTab>(id);
        // A click on the tab already shown re-fires idClicked but changes nothing.
        if (tab == tab_)
            return; // clicking the shown tab changes nothing
        // The exclusive group has already checked the clicked tab; setting tab_ again puts the
        // check back on the tab really shown.
        if (batchRunning()) {
            setLeftTab(tab_);
            return;
        }
        // tab_ is updated before the handler runs, so leftTabChanged can switch back to Mp3FileTab
        // on failure and leave a consistent state.
        setLeftTab(tab);
        runCommand([this, tab] { leftTabChanged(tab); });
    });

    command(ToolButton13, [this] { showPage(FileBrowserPage); });
    command(ToolButton8, [this] {
        renamer_->resetProgress();
        showPage(RenamerPage);
    });
    // page is copied into the lambda, and the button field is read only after buildFrame has
    // filled it.
    for (const auto &box : idTagToolbar) {
        const SubPage page = box.page;
        command(this->*box.button.button, [this, page] { showSubPage(page); });
    }
    // ClickablePicture is not a QAbstractButton, so command() cannot be used here; runCommand is
    // called directly.
    connect(aboutPicture, &ClickablePicture::clicked, this, [this] { runCommand([this] { showPage(AboutPage); }); });
}

void TForm1::leftTabChanged(LeftTab tab) {
    if (tab == Mp3FileTab) {
        showBrowsingSide();
        return;
    }
    // A row of 0 means the current item is not a selection-list row, e.g. when the browser's file
    // list holds it.
    if (!selectionHasSelectedRow() || currentSelectionRow() == 0) {
        showMessage(QStringLiteral("Error"), QStringLiteral("Please select file from selection list"),
                    UiPlatform::Icon::Warning);
        setLeftTab(Mp3FileTab);
        showBrowsingSide();
        return;
    }
    // If reading fails, the tab returns to Mp3 File and the exception goes on to runCommand, which
    // shows its message.
    try {
        Readtags();
    } catch (...) {
        // The opening ends before the editor page is shown: stay browsing.
        setLeftTab(Mp3FileTab);
        throw;
    }
    editor_->showOpenFile(currentFile_);
    showPage(EditorPage);
    editor_->pictures->hidePreview();
    editor_->editorProgress->setValue(0);
    editor_->editorCounter->setText(QStringLiteral("0 of 0"));
}

void TForm1::showBrowsingSide() {
    showPage(FileBrowserPage);
    pressButton(ToolButton13);
    rereadFileList();
    // Current item becomes row 0 of the selection list.
    current.set(browser_->selectionList, 0);
}

void TForm1::showPage(Page page) {
    pageArea->setCurrentIndex(page);
}

void TForm1::showSubPage(SubPage page) {
    editor_->editorPages->setCurrentIndex(page);
}

void TForm1::setLeftTab(LeftTab tab) {
    tab_ = tab;
    // Checking through the group leaves idClicked unfired, since that signal comes only from
    // clicks. This is why setLeftTab runs no handler.
    leftTabGroup_->button(tab)->setChecked(true);
    toolbars->setCurrentIndex(tab);
}

TForm1::LeftTab TForm1::leftTab() const {
    return tab_;
}

void TForm1::pressButton(QToolButton *button) {
    button->setChecked(true);
}

void TForm1::refreshform() {
    platform_.processEvents();
}

void TForm1::showBatchEnd(const QString &result) {
    rereadFileList();
    setLeftTab(Mp3FileTab);
    showPage(FileBrowserPage);
    pressButton(ToolButton13);
    browser_->showBatchResult(result);
}

// ---- Commands

UiPlatform::Button TForm1::showMessage(const QString &title, const QString &text, UiPlatform::Icon icon, int buttons,
                                       UiPlatform::Button defaultButton) {
    UiPlatform::MessageRequest r;
    r.title = title;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return platform_.message(r);
}

void TForm1::runCommand(const std::function<void()> &handler) {
    if (batchRunning()) {
        // A batch lets events through between its files; nothing else may run meanwhile.
        platform_.beep();
        return;
    }
    // error stays empty on success because the return inside the try skips the message.
    QString error;
    try {
        // Exceptions of any type stop here. Only the more specific handlers extract a what() text;
        // anything else gets the fixed text.
        handler();
        return;
    } catch (const InOutError &e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (const std::exception &e) {
        error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        error = QStringLiteral("An unexpected error ended the command.");
    }
    // Shown outside the handlers, so a failing message box cannot throw into Qt.
    try {
        showMessage(applicationTitle(), error, UiPlatform::Icon::Error);
    } catch (...) {
    }
}

void TForm1::command(QAbstractButton *button, std::function<void()> handler) {
    // The handler is moved into the lambda once; every click passes that stored copy to runCommand
    // by reference.
    connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { runCommand(handler); });
}

TForm1::BatchScope::BatchScope(TForm1 &form) : form_(form) {
    // Nesting counts: entering two scopes takes depth 0→1, installing the filter, then 1→2.
    // Leaving takes it 2→1, then 1→0, removing the filter; the inner scope neither installs nor
    // removes.
    if (form_.batchDepth_++ == 0)
        qApp->installEventFilter(&form_);
}

TForm1::BatchScope::~BatchScope() {
    if (--form_.batchDepth_ == 0)
        qApp->removeEventFilter(&form_);
}

// The filter watches the whole application, so each event passes through here while a batch runs.
bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // While a batch runs, input to this window is swallowed; painting goes on.
    if (batchRunning() && isUserInput(event->type())) {
        auto *w = qobject_cast<QWidget *>(watched);
        // isAncestorOf only sees within this window, so separate top-level windows such as message
        // boxes still get input. Events for non-widget objects pass through.
        if (w != nullptr && (w == this || isAncestorOf(w)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The selection list and the folder, as the browser page holds them

int TForm1::selectionCount() const {
    return browser_->selectionCount();
}

QString TForm1::selectionFile(int n) const {
    return browser_->selectionFile(n);
}

QString TForm1::selectionPath(int n) const {
    return browser_->selectionPath(n);
}

QString TForm1::selectionFullPath(int n) const {
    return browser_->selectionFullPath(n);
}

void TForm1::setSelectionFile(int n, const QString &file) {
    browser_->setSelectionFile(n, file);
}

bool TForm1::selectionHasSelectedRow() const {
    return browser_->selectionHasSelectedRow();
}

int TForm1::currentSelectionRow() const {
    return browser_->currentSelectionRow();
}

void TForm1::removeCurrentSelectionRow() {
    browser_->removeCurrentSelectionRow();
}

void TForm1::rereadFileList() {
    browser_->rereadFileList();
}

void TForm1::showFolder(const QString &folder) {
    browser_->showFolder(folder);
}

QString TForm1::fileListFolder() const {
    return browser_->fileListFolder();
}

} // namespace tagvane
