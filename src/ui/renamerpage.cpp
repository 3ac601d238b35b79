/*
 * Builds the Turbo Renamer page from widgets at fixed pixel positions and gives each file in the
 * form's selection list a new name made from its tags. Each row of the template list holds a
 * prefix, a frame name and a suffix. showPreview joins the raw texts of the rows. renameSelection
 * converts the rows with utf8ToCp1252 into RenameTemplate values and has BuildRenameName fill them
 * from what form_.tag24 and form_.tag1 read. The form's two tag objects are shared, so their
 * FileName is set again for each file before it is read. Progress for each file goes through a
 * BatchRunner that is bound to the page's bar and counter.
 */
#include "ui/renamerpage.h"

#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "platform/File.h"
#include "platform/InOutError.h"
#include "platform/codepage.h"
#include "platform/rename.h"
#include "renamer/renamer.h"
#include "ui/batchrunner.h"
#include "ui/entrylistpanel.h"
#include "ui/nativename.h"
#include "ui/pagebutton.h"
#include "ui/tagprog1.h"
#include "ui/tagtext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace tagvane {

namespace {

// Every reader and writer of the rows uses these indices, so the column order in the list and the
// order of the template fields must match.
enum TemplateColumn { PrefixColumn = 0, FrameNameColumn = 1, SuffixColumn = 2 };

// Labels are 16 pixels high at absolute positions, and 200 pixels wide unless a width is given.
QLabel *makeLabel(QWidget *page, const QString &caption, int left, int top, int width = 200) {
    auto *l = new QLabel(caption, page);
    l->setGeometry(left, top, width, 16);
    return l;
}

// Rows are kept in list order, and that order is the order in which their pieces appear in the new
// name.
std::vector<RenameTemplate> renameTemplates(const QTreeWidget *list) {
    std::vector<RenameTemplate> out;
    out.reserve(static_cast<size_t>(list->topLevelItemCount()));
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = list->topLevelItem(r);
        out.push_back({utf8ToCp1252(toNativePath(row->text(PrefixColumn))),
                       utf8ToCp1252(toNativePath(row->text(FrameNameColumn))),
                       utf8ToCp1252(toNativePath(row->text(SuffixColumn)))});
    }
    return out;
}

// "/" separates folders here as "\\" does on the system the message was written for.
bool hasForbiddenChar(const QString &text) {
    // A text that contains any one of the four characters is rejected.
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?')) || text.contains(QLatin1Char('\\')) ||
           text.contains(QLatin1Char('/'));
}

} // namespace

// The buttons must exist before form_.command can bind them, so build() runs first.
TurboRenamerPage::TurboRenamerPage(TForm1 &form, QWidget *parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("renamerPage"));
    build();
    form_.command(templateAddButton, [this] { addTemplate(); });
    form_.command(templateDeleteButton, [this] { deleteTemplate(); });
    form_.command(renameButton, [this] {
        // Renaming runs only on an explicit Yes. No is the default button, and under QtPlatform
        // closing the box also answers No, because the box has no Cancel.
        const auto answer = form_.showMessage(
            QStringLiteral("Caution"), QStringLiteral("Do you realy want to rename all files in the selection list?"),
            UiPlatform::Icon::Question, int(UiPlatform::Button::Yes) | int(UiPlatform::Button::No),
            UiPlatform::Button::No);
        if (answer == UiPlatform::Button::Yes)
            renameSelection();
    });
}

// There is no layout manager; every geometry is in absolute pixels.
void TurboRenamerPage::build() {
    QWidget *page = this;
    QFont headingFont = font();
    headingFont.setBold(true);
    headingFont.setPixelSize(16);
    auto *heading = new QLabel(QStringLiteral("Turbo Renamer"), page);
    heading->setObjectName(QStringLiteral("renamerHeading"));
    heading->setFont(headingFont);
    heading->setGeometry(8, 14, 560, 24);

    makeLabel(page, QStringLiteral("Prefix"), 8, 50, 150);
    prefixEdit = new QLineEdit(page);
    prefixEdit->setObjectName(QStringLiteral("prefixEdit"));
    prefixEdit->setGeometry(8, 67, 150, 21);
    makeLabel(page, QStringLiteral("Frame name:"), 170, 50, 200);
    frameNameCombo = new QComboBox(page);
    frameNameCombo->setObjectName(QStringLiteral("frameNameCombo"));
    frameNameCombo->setGeometry(170, 66, 200, 22);
    // The combo is not editable, so frame names can only come from RenameFrameNames.
    frameNameCombo->setEditable(false);
    frameNameCombo->setMaxVisibleItems(20);
    // The names are converted for display with cp1252ToUtf8; renameTemplates converts the chosen
    // text back with utf8ToCp1252.
    for (const std::string &name : RenameFrameNames())
        frameNameCombo->addItem(QString::fromStdString(cp1252ToUtf8(name)));
    // Index -1 means no frame is chosen at the start, and addTemplate then stores an empty frame
    // name.
    frameNameCombo->setCurrentIndex(-1);
    makeLabel(page, QStringLiteral("Suffix:"), 382, 50, 150);
    suffixEdit = new QLineEdit(page);
    suffixEdit->setObjectName(QStringLiteral("suffixEdit"));
    suffixEdit->setGeometry(382, 67, 150, 21);

    templateAddButton = makeButton(page, "templateAddButton", QStringLiteral("Add to list"), {8, 100, 110, 25});
    templateDeleteButton =
        makeButton(page, "templateDeleteButton", QStringLiteral("Delete from list"), {126, 100, 110, 25});

    makeLabel(page, QStringLiteral("Rename Template List:"), 8, 138);
    constexpr int templateWidths[] = {100, 200, 100};
    templateList =
        makeRowList(page, "templateList", {8, 155, 424, 190},
                    {QStringLiteral("Prefix"), QStringLiteral("Frame Name"), QStringLiteral("Sufix")}, templateWidths);

    makeLabel(page, QStringLiteral("Renamed File Name:"), 8, 356, 120);
    // The label shows "Unknown" until showPreview first runs.
    renamePreview = new QLabel(QStringLiteral("Unknown"), page);
    renamePreview->setObjectName(QStringLiteral("renamePreview"));
    renamePreview->setGeometry(130, 356, 447, 16);
    renameButton =
        makeButton(page, "renameButton", QStringLiteral("Rename files in selection list"), {8, 384, 200, 25});

    renamerProgress = new QProgressBar(page);
    renamerProgress->setObjectName(QStringLiteral("renamerProgress"));
    renamerProgress->setGeometry(0, 432, 489, 16);
    renamerProgress->setRange(0, 100);
    renamerProgress->setValue(0);
    renamerProgress->setTextVisible(false);
    // For example, if "Done:" is 30 pixels wide, doneWidth is 32 and the counter starts at x 526
    // with a width of 59, ending at x 585.
    const int doneWidth = fontMetrics().horizontalAdvance(QStringLiteral("Done:")) + 2;
    makeLabel(page, QStringLiteral("Done:"), 494, 432, doneWidth);
    renamerCounter = new QLabel(QStringLiteral("0 of 0"), page);
    renamerCounter->setObjectName(QStringLiteral("renamerCounter"));
    renamerCounter->setGeometry(494 + doneWidth, 432, 585 - 494 - doneWidth, 16);
}

void TurboRenamerPage::appendTemplate(const QString &prefix, const QString &frameName, const QString &suffix) {
    // With the list as its parent, the row is appended at the end of the top level.
    auto *row = new QTreeWidgetItem(templateList);
    row->setText(PrefixColumn, prefix);
    row->setText(FrameNameColumn, frameName);
    row->setText(SuffixColumn, suffix);
}

void TurboRenamerPage::addTemplate() {
    // Only the prefix and the suffix are checked, because the frame name comes from the fixed
    // combo.
    if (hasForbiddenChar(prefixEdit->text()) || hasForbiddenChar(suffixEdit->text())) {
        form_.showMessage(QStringLiteral("Warning"),
                          QStringLiteral("File name cannot contain *, ?, \\. Please replace these chars."),
                          UiPlatform::Icon::Error);
        return;
    }
    // With no frame chosen, the row contributes only its prefix and suffix.
    appendTemplate(prefixEdit->text(), frameNameCombo->currentIndex() < 0 ? QString() : frameNameCombo->currentText(),
                   suffixEdit->text());
    showPreview();
}

void TurboRenamerPage::deleteTemplate() {
    // Only the first of the selected rows is removed.
    const QList<QTreeWidgetItem *> picked = templateList->selectedItems();
    if (picked.isEmpty())
        return;
    // Deleting the item also takes it out of its tree.
    delete picked.first();
    showPreview();
}

void TurboRenamerPage::showPreview() {
    // The preview shows the frame name itself, not a tag value: prefix "01 " with frame "Title"
    // and an empty suffix reads "01 Title.mp3".
    QString text;
    for (int r = 0; r < templateList->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = templateList->topLevelItem(r);
        text += row->text(PrefixColumn) + row->text(FrameNameColumn) + row->text(SuffixColumn);
    }
    // ".mp3" is always appended, so an emptied list previews as just ".mp3".
    renamePreview->setText(text + QStringLiteral(".mp3"));
}

void TurboRenamerPage::renameSelection() {
    // The templates are converted once for the whole batch, not once per file.
    const std::vector<RenameTemplate> templates = renameTemplates(templateList);
    const std::string pictures = toNativePath(form_.pictureFolder().path());
    BatchRunner(form_, renamerProgress, renamerCounter)
        .run(
            [&](int i) {
                const std::string folder = toNativePath(form_.selectionPath(i));
                // The folder and the name are joined with no separator added, so selectionPath
                // must already end with one.
                const std::string fullName = folder + toNativePath(form_.selectionFile(i));
                // Anything that is not a regular file throws here, before any tag is read.
                requireRegularFile(fullName);
                // Both tag objects are shared by the whole form, so they are pointed at this file
                // before each ReadTag.
                form_.tag24->FileName = fullName;
                form_.tag1->FileName = fullName;
                form_.tag24->ReadTag(pictures, false);
                form_.pictureFolder().rememberExtracted(*form_.tag24);
                form_.tag1->ReadTag();

                // The new name stays in the file's own folder.
                std::string newName = RenameLengthRule(BuildRenameName(templates, *form_.tag24, *form_.tag1));
                try {
                    renameNoReplace(fullName, folder + newName);
                } catch (const InOutError &) {
                    // A clash, or any other refusal: once more with the row's number in front.
                    newName = RenameLengthRule(std::to_string(i) + newName);
                    // If this second attempt also throws, the InOutError leaves the lambda. For
                    // example, with i = 3 and a built name of "Song", the retry uses "3Song".
                    renameNoReplace(fullName, folder + newName);
                }
                // The selection list is updated only after a rename has succeeded, so later work
                // finds the file under its new name.
                form_.setSelectionFile(i, fromNativePath(newName));
            },
            [](int n) { return QStringLiteral("Turbo Renamer: %1 of %2 files renamed").arg(n).arg(n); });
}

void TurboRenamerPage::resetProgress() {
    renamerProgress->setValue(0);
    renamerCounter->setText(QStringLiteral("0 of 0"));
}

// Unlike renameTemplates, this returns the texts as shown, with no conversion.
std::vector<TurboRenamerPage::Template> TurboRenamerPage::templates() const {
    std::vector<Template> out;
    out.reserve(size_t(templateList->topLevelItemCount()));
    for (int r = 0; r < templateList->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = templateList->topLevelItem(r);
        out.push_back({row->text(PrefixColumn), row->text(FrameNameColumn), row->text(SuffixColumn)});
    }
    return out;
}

void TurboRenamerPage::setTemplates(const std::vector<Template> &templates) {
    // clear() deletes the old rows.
    templateList->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(templates.size()));
    for (const Template &t : templates) {
        auto *row = new QTreeWidgetItem;
        row->setText(PrefixColumn, t.prefix);
        row->setText(FrameNameColumn, t.frameName);
        row->setText(SuffixColumn, t.suffix);
        rows << row;
    }
    // All at once: the view lays itself out once, not once per row.
    templateList->addTopLevelItems(rows);
    showPreview();
}

} // namespace tagvane
