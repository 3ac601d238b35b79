// The window on the desktop: files and folders given on the command line or
// dropped onto it, the keyboard commands and the tab order, and the lines that
// say which file is open and what the last batch did.

#include "ui/tagprog1.h"

#include "platform/File.h"
#include "platform/InOutError.h"
#include "ui/editorpage.h"
#include "ui/nativename.h"
#include "ui/renamerpage.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <memory>

namespace tagvane {

namespace {

bool isMp3Name(const QString &name) {
    return name.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive);
}

// Controls the Tab key visits, below `root`, in the order they were made;
// the parts of a compound control (a combo box's line edit) are left out.
void collectFocusable(QWidget *root, QList<QWidget *> &out) {
    for (QObject *child : root->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w == nullptr || w->isWindow())
            continue;
        if (w->focusPolicy() & Qt::TabFocus) {
            out << w;
            continue;
        }
        collectFocusable(w, out);
    }
}

QString withKey(const QString &hint, const QKeySequence &key) {
    const QString keyText = key.toString(QKeySequence::NativeText);
    return hint.isEmpty() ? keyText : hint + QStringLiteral(" (") + keyText + QLatin1Char(')');
}

} // namespace

void TForm1::setupDesktop() {
    setAcceptDrops(true);

    // A batch's result stays until the user leaves the page it returned to.
    connect(pageArea, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page != FileBrowserPage)
            browser_->clearBatchResult();
    });

    // The About picture is reached with Tab and opened with Space or Return.
    aboutPicture->setFocusPolicy(Qt::StrongFocus);

    setupShortcuts();
    setTabOrders();
}

// ---- Files and folders given to the program

void TForm1::openGivenPaths(const QStringList &paths) {
    runCommand([this, paths] { addGivenPaths(paths, {}); });
}

void TForm1::addGivenPaths(const QStringList &paths, QStringList problems) {
    int firstAdded = -1;
    const auto add = [&](const QStringList &files, const QString &folder) {
        if (files.isEmpty())
            return;
        if (firstAdded < 0)
            firstAdded = browser_->selectionCount();
        browser_->selection->append(files, makerealpath(folder));
    };
    for (const QString &given : paths) {
        const QFileInfo info(given);
        const QString path = info.absoluteFilePath();
        if (!info.exists()) {
            problems << QStringLiteral("%1: no such file or folder").arg(path);
        } else if (info.isDir()) {
            FileListModel listing;
            listing.setFolder(path);
            if (listing.names().isEmpty())
                problems << QStringLiteral("%1: the folder holds no MP3 file").arg(path);
            add(listing.names(), path);
        } else if (!info.isFile()) {
            problems << QStringLiteral("%1: not a regular file").arg(path);
        } else if (!isMp3Name(info.fileName())) {
            problems << QStringLiteral("%1: not an MP3 file").arg(path);
        } else {
            try {
                // Opened once, so that a file the program cannot read is named now,
                // not when it is opened in the editor.
                File probe(toNativePath(path), File::Mode::Read);
                add({info.fileName()}, info.absolutePath());
            } catch (const InOutError &e) {
                problems << QStringLiteral("%1: cannot be read (%2)").arg(path, QString::fromLocal8Bit(e.what()));
            }
        }
    }
    if (firstAdded >= 0) {
        browser_->pickSelectionRow(firstAdded + 1);
        browser_->selectionList->scrollTo(browser_->selection->index(firstAdded, 0));
    }
    if (!problems.isEmpty())
        showMessage(QStringLiteral("Error"),
                    QStringLiteral("These could not be added to the selection list:\n") +
                        problems.join(QLatin1Char('\n')),
                    UiPlatform::Icon::Warning);
}

void TForm1::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls() && !batchRunning())
        event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent *event) {
    if (event->mimeData()->hasUrls() && !batchRunning())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event) {
    if (!event->mimeData()->hasUrls())
        return;
    QStringList paths, others;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
        else
            others << QStringLiteral("%1: not a file of this computer").arg(url.toDisplayString());
    }
    event->acceptProposedAction();
    runCommand([this, paths, others] { addGivenPaths(paths, others); });
}

// ---- The window's place

void TForm1::placeFrameAt(QPoint position) {
    move(position);
    // Shown before the window manager has framed it, the window is placed by
    // its inner corner and the frame lands up and left of the position. Once
    // the frame is known the window is moved again; a window without a frame
    // (no window manager, offscreen) is where it should be already.
    auto *timer = new QTimer(this);
    timer->setInterval(20);
    QElapsedTimer age;
    age.start();
    // Framing can come in steps on a busy desktop: the place is checked until
    // it has held for half a second.
    auto held = std::make_shared<QElapsedTimer>();
    connect(timer, &QTimer::timeout, this, [this, timer, age, held, position] {
        const QWindow *window = windowHandle();
        const bool framed = window != nullptr && !window->frameMargins().isNull();
        if (framed && pos() != position) {
            move(position);
            held->invalidate();
        } else if (framed && !held->isValid()) {
            held->start();
        }
        if ((held->isValid() && held->elapsed() > 500) || age.elapsed() > 10000)
            timer->deleteLater();
    });
    timer->start();
}

// ---- Keyboard

void TForm1::setupShortcuts() {
    const auto onEditor = [this] { return pageArea->currentIndex() == EditorPage && tab_ == IdTagTab; };
    const auto onBrowser = [this] { return pageArea->currentIndex() == FileBrowserPage; };
    const auto onMp3Side = [this] { return tab_ == Mp3FileTab; };
    struct Binding {
        const char *name;
        QKeySequence key;
        QList<QKeySequence> more;
        QAbstractButton *button; // whose hint shows the key; nullptr for none
        std::function<bool()> available;
        std::function<void()> run;
    };
    const auto press = [](QAbstractButton *b) { return [b] { b->click(); }; };
    const Binding bindings[] = {
        {"writeTagAction", QKeySequence::Save, {}, editor_->writeTagButton, onEditor, press(editor_->writeTagButton)},
        {"writeForAllAction",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         {},
         editor_->writeForAllButton,
         onEditor,
         press(editor_->writeForAllButton)},
        // Closing the open file without writing it: the desktop's "Close".
        {"cancelEditingAction", QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence::keyBindings(QKeySequence::Close),
         editor_->cancelEditingButton, onEditor, press(editor_->cancelEditingButton)},
        {"nextFileAction",
         QKeySequence(Qt::CTRL | Qt::Key_PageDown),
         {},
         nullptr,
         onEditor,
         [this] { openNeighbour(+1); }},
        {"previousFileAction",
         QKeySequence(Qt::CTRL | Qt::Key_PageUp),
         {},
         nullptr,
         onEditor,
         [this] { openNeighbour(-1); }},
        {"addToListAction",
         QKeySequence(Qt::Key_Insert),
         {},
         browser_->addToListButton,
         onBrowser,
         press(browser_->addToListButton)},
        {"removeFromListAction",
         QKeySequence::Delete,
         {},
         browser_->removeFromListButton,
         onBrowser,
         press(browser_->removeFromListButton)},
        {"deleteFileAction",
         QKeySequence(Qt::SHIFT | Qt::Key_Delete),
         {},
         ToolButton11,
         onMp3Side,
         press(ToolButton11)},
        {"killTagAction", QKeySequence(Qt::CTRL | Qt::Key_K), {}, ToolButton10, onMp3Side, press(ToolButton10)},
        {"quitAction", QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence::keyBindings(QKeySequence::Quit), nullptr,
         [] { return true; }, [this] { close(); }},
    };
    for (const Binding &b : bindings) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(b.name));
        QList<QKeySequence> keys{b.key};
        for (const QKeySequence &k : b.more)
            if (!keys.contains(k))
                keys << k;
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // A key for a command of another page does nothing.
        connect(action, &QAction::triggered, this, [available = b.available, run = b.run] {
            if (available())
                run();
        });
        addAction(action);
        if (b.button != nullptr)
            b.button->setToolTip(withKey(b.button->toolTip(), b.key));
    }
}

void TForm1::openNeighbour(int step) {
    const int next = openRow_ + step;
    if (openRow_ == 0 || next < 1 || next > selectionCount())
        return;
    // The row becomes the current item, as a click on it would make it.
    browser_->pickSelectionRow(next);
    runCommand([this] { leftTabChanged(IdTagTab); });
}

void TForm1::setTabOrders() {
    // Left to right as the window shows them: the tabs, the toolbars and the
    // About picture, then the page; on the editor page the sub-page before
    // the foot below it. Hidden controls are skipped by Tab itself.
    QList<QWidget *> order{tabMp3File, tabIdTag};
    collectFocusable(toolbars, order);
    order << aboutPicture;
    collectFocusable(browser_, order);
    collectFocusable(editor_->editorPages, order);
    for (QObject *child : editor_->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (w != nullptr && w != editor_->editorPages && (w->focusPolicy() & Qt::TabFocus))
            order << w;
    }
    collectFocusable(renamer_, order);
    collectFocusable(aboutPage, order);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

} // namespace tagvane
