/*
 * Builds the tag editor page and keeps its foot up to date. The constructor fills a stacked widget
 * with eight sub-pages, where the Images slot is an ImagesPage and the others are plain widgets.
 * It then lays out the foot and, on each sub-page, a heading, the single-value fields (through
 * EditorFields) and the entry-list panels. Both the open-file line and the kept-frames note sit at
 * y 450. showOpenFile sizes its line by whether the note is visible, so it lays the line out as
 * the last showKeptAndDroppedFrames left it.
 */
#include "ui/editorpage.h"

#include "id3v2/Idtag24.h"
#include "id3v2/keptframes.h"
#include "ui/clickablepicture.h"
#include "ui/entrylistpanel.h"
#include "ui/imagespage.h"
#include "ui/keptframesdialog.h"
#include "ui/pagebutton.h"
#include "ui/tagprog1.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

namespace tagvane {

namespace {

// Object names indexed by sub-page number; the Images entry is never applied, because that slot is
// an ImagesPage rather than a plain widget.
const char *const subPageNames[8] = {
    "audioDescriptionPage", "personalInformationPage",   "wwwPagesPage",      "lyricsTextsCommentsPage",
    "imagesPage",           "copyrightInformationsPage", "miscellaneousPage", "id3v11Page"};

// One bold heading per sub-page, in the same index order as subPageNames.
const char *const headings[8] = {
    "Audio Description",       "Personal Information", "WWW Pages", "Lyrics / Texts / Comments", "Images",
    "Copyright Informations:", "Miscellaneous",        "ID3v1.1"};

// Every heading is placed at this y on its sub-page, 24 px high.
constexpr int headingTop = 6;

// The kept frames no field or list of the editor shows.
std::vector<KeptFrame> hiddenKeptFrames(const ID3v24 &tag) {
    std::vector<KeptFrame> hidden;
    // shownInEditor decides, per frame, whether a field or entry list already displays it; only
    // the rest are collected, in the tag's order.
    for (const KeptFrame &f : tag.KeptFrames())
        if (!shownInEditor(f, tag))
            hidden.push_back(f);
    return hidden;
}

} // namespace

// The sub-pages must exist before buildSubPages, because the headings, fields and panels are
// parented to subPage[i].
TagEditorPage::TagEditorPage(TForm1 &form, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("editorPage"));
    editorPages = new QStackedWidget(this);
    editorPages->setObjectName(QStringLiteral("editorPages"));
    editorPages->setGeometry(0, 8, 577, 369);
    editorPages->setFrameShape(QFrame::StyledPanel);
    for (int i = 0; i < 8; ++i) {
        if (i == TForm1::Images) {
            pictures = new ImagesPage(form, editorPages);
            subPage[i] = pictures;
        } else {
            subPage[i] = new QWidget(editorPages);
            subPage[i]->setObjectName(QString::fromLatin1(subPageNames[i]));
        }
        editorPages->addWidget(subPage[i]);
    }
    buildFoot();
    buildSubPages(form);

    // Below the progress bar, so that it never covers a button of the foot.
    keptFramesLabel = new ClickablePicture(this);
    keptFramesLabel->setObjectName(QStringLiteral("keptFramesLabel"));
    keptFramesLabel->setCursor(Qt::PointingHandCursor);
    // Shares the y 450 line with openFileLabel and starts hidden, so openFileLabel spans the full
    // 585 px until a note is shown.
    keptFramesLabel->setGeometry(0, 450, 489, 14);
    keptFramesLabel->hide();

    openFileLabel = new QLabel(this);
    openFileLabel->setObjectName(QStringLiteral("openFileLabel"));
    openFileLabel->setGeometry(0, 450, 585, 14);
}

void TagEditorPage::buildFoot() {
    // The lambda's name hides the free function, hence the qualified tagvane::makeButton call
    // inside it.
    const auto makeButton = [this](const char *name, const QString &caption, const QString &hint, QRect place) {
        QPushButton *b = tagvane::makeButton(this, name, caption, place);
        b->setToolTip(hint);
        return b;
    };
    writeTagButton = makeButton("writeTagButton", QStringLiteral("Write Tag"),
                                QStringLiteral("Write Tag For Selected File"), {16, 392, 75, 25});
    writeForAllButton = makeButton("writeForAllButton", QStringLiteral("Write for all"),
                                   QStringLiteral("Write Tag For All Files In selection List"), {128, 392, 75, 25});
    copyToV1Button =
        makeButton("copyToV1Button", QStringLiteral("Copy to ID3v1.1"),
                   QStringLiteral("Copy compatible informations from ID3v2.4 to ID3v1.1"), {248, 384, 121, 17});
    copyFromV1Button =
        makeButton("copyFromV1Button", QStringLiteral("Copy from ID3v1.1"),
                   QStringLiteral("Copy compatible informations from ID3v1.1 to ID3v2.4"), {248, 408, 121, 17});
    cancelEditingButton =
        makeButton("cancelEditingButton", QStringLiteral("Cancel editing"), QString(), {456, 392, 89, 25});

    editorProgress = new QProgressBar(this);
    editorProgress->setObjectName(QStringLiteral("editorProgress"));
    editorProgress->setGeometry(0, 432, 489, 16);
    editorProgress->setRange(0, 100);
    editorProgress->setValue(0);
    editorProgress->setTextVisible(false);
    editorDoneLabel = new QLabel(QStringLiteral("Done:"), this);
    editorDoneLabel->setObjectName(QStringLiteral("editorDoneLabel"));
    // The counter follows "Done:" closely, as wide as the font needs.
    const int doneWidth = fontMetrics().horizontalAdvance(editorDoneLabel->text()) + 2;
    editorDoneLabel->setGeometry(494, 432, doneWidth, 16);
    editorCounter = new QLabel(QStringLiteral("0 of 0"), this);
    editorCounter->setObjectName(QStringLiteral("editorCounter"));
    editorCounter->setGeometry(494 + doneWidth, 432, 585 - 494 - doneWidth, 16);
}

void TagEditorPage::buildSubPages(TForm1 &form) {
    QFont headingFont = font();
    headingFont.setBold(true);
    headingFont.setPixelSize(16);
    for (int i = 0; i < 8; ++i) {
        auto *heading = new QLabel(QString::fromLatin1(headings[i]), subPage[i]);
        heading->setObjectName(QStringLiteral("heading%1").arg(i));
        heading->setFont(headingFont);
        heading->setGeometry(8, headingTop, 560, 24);
    }
    // Each Field's page number picks its parent from this eight-entry array.
    fields.build(subPage, form.platform());
    for (const EntryListKind &kind : entryListKinds()) {
        auto *panel = new EntryListPanel(form, subPage[kind.page], kind);
        // Registers each panel's list with form.current, in the order of entryListKinds.
        form.current.track(panel->list);
        entryPanels_.push_back(panel);
    }
}

EntryListPanel *TagEditorPage::entryPanel(const char *listName) const {
    // Linear search; returns nullptr when no panel's list has that name.
    for (EntryListPanel *panel : entryPanels_)
        if (qstrcmp(panel->kind().shape.list, listName) == 0)
            return panel;
    return nullptr;
}

void TagEditorPage::showKeptAndDroppedFrames(const ID3v24 &tag) {
    QStringList parts;
    // Those a field or a list shows are not counted here.
    const int kept = int(hiddenKeptFrames(tag).size());
    if (kept > 0)
        parts << (kept == 1 ? QStringLiteral("1 more frame kept as it is")
                            : QStringLiteral("%1 more frames kept as they are").arg(kept));
    const std::vector<std::string> &dropped = tag.DroppedFrames();
    if (!dropped.empty()) {
        // An ID that is no valid ID may hold any byte; show those as "?".
        QStringList ids;
        for (const std::string &id : dropped) {
            QString shown;
            for (unsigned char c : id)
                shown += (c >= 0x21 && c < 0x7F) ? QChar(char16_t(c)) : QChar(u'?');
            if (!ids.contains(shown))
                ids << shown;
        }
        // n counts every dropped frame, duplicates included, while ids holds unique names. With 7
        // unique IDs, the text shows 5 followed by ", ...", and the tooltip lists all 7.
        constexpr int shownIds = 5;
        const int n = int(dropped.size());
        parts << (n == 1 ? QStringLiteral("1 frame dropped on writing: ")
                         : QStringLiteral("%1 frames dropped on writing: ").arg(n)) +
                     ids.mid(0, shownIds).join(QStringLiteral(", ")) +
                     (ids.size() > shownIds ? QStringLiteral(", ...") : QString());
        keptFramesLabel->setToolTip(QStringLiteral("Frames without a version 2.4 form, or without a valid form at "
                                                   "all, are not written back: ") +
                                    ids.join(QStringLiteral(", ")));
    } else {
        // The click hint appears only when there are hidden kept frames; a click on a note that
        // only reports dropped frames has nothing to list.
        keptFramesLabel->setToolTip(kept > 0 ? QStringLiteral("Click to see them") : QString());
    }
    keptFramesLabel->setText(parts.join(QStringLiteral("; ")));
    // When there are neither hidden kept frames nor dropped ones, the label hides and showOpenFile
    // gives the whole line to the file name.
    keptFramesLabel->setVisible(!parts.isEmpty());
}

void TagEditorPage::showHiddenKeptFrames(const ID3v24 &tag) {
    std::vector<FrameSummary> frames;
    for (const KeptFrame &f : hiddenKeptFrames(tag))
        frames.push_back(describeFrame(f));
    // No dialog opens when every kept frame is already shown somewhere in the editor.
    if (frames.empty())
        return;
    KeptFramesDialog dialog(window());
    dialog.setFrames(frames);
    dialog.exec();
}

void TagEditorPage::showOpenFile(const QString &file) {
    // The line below the progress bar holds the name and, when there is one,
    // the note on kept and dropped frames to its right.
    const QString text = QStringLiteral("Open file: ") + QFileInfo(file).fileName();
    const int gap = 8;
    int width = 585;
    if (!keptFramesLabel->isHidden()) {
        // The name takes its own width, capped at 240 px. For a 300 px name, width is 240 and the
        // note starts at x 248, 329 px wide.
        width = std::min(openFileLabel->fontMetrics().horizontalAdvance(text) + 2, 240);
        keptFramesLabel->setGeometry(width + gap, 450, 585 - width - gap, 14);
    }
    openFileLabel->setGeometry(0, 450, width, 14);
    // Eliding in the middle keeps both the "Open file:" prefix and the file's extension visible;
    // the tooltip holds the full path.
    openFileLabel->setText(openFileLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, width));
    openFileLabel->setToolTip(file);
}

} // namespace tagvane
