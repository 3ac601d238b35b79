// The editing flow: opening a file in the editor page, writing it or the
// whole selection list, the foot's commands, and the routines that fill the
// fields and lists.

#include "ui/tagprog1.h"

#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "id3v2/keptframes.h"
#include "platform/File.h"
#include "ui/batchrunner.h"
#include "ui/editorpage.h"
#include "ui/entrylistpanel.h"
#include "ui/imagespage.h"
#include "ui/nativename.h"

#include <QPushButton>
#include <QTreeWidget>

namespace tagvane {

void TForm1::setupEditing() {
    connect(editor_->keptFramesLabel, &ClickablePicture::clicked, this,
            [this] { runCommand([this] { editor_->showHiddenKeptFrames(*tag24); }); });
    command(editor_->writeTagButton, [this] { writeTag(); });
    command(editor_->writeForAllButton, [this] { writeForAll(); });
    command(editor_->copyToV1Button, [this] { copyToV1(); });
    command(editor_->copyFromV1Button, [this] { copyFromV1(); });
    command(editor_->cancelEditingButton, [this] { cancelEditing(); });
}

// ---- Opening a file

void TForm1::Readtags() {
    hidePicturePreview();
    const int row = currentSelectionRow();
    if (row == 0)
        return;
    currentFile_ = selectionFullPath(row);
    openRow_ = row;
    // A named pipe or a device would block the read: refused before it.
    requireRegularFile(toNativePath(currentFile_));
    tag24->FileName = toNativePath(currentFile_);
    tag24->ReadTag(toNativePath(pictureFolder_.path()), false);
    pictureFolder_.rememberExtracted(*tag24);
    for (EntryListPanel *panel : editor_->entryPanels())
        panel->list->clear();
    editor_->pictures->list->clear();
    cleaneditboxes();
    if (tag24->Id3v2present)
        writeframetoedit();
    editor_->showKeptAndDroppedFrames(*tag24);
    tag1->FileName = toNativePath(currentFile_);
    tag1->ReadTag();
    writetag1edit();
}

void TForm1::cleaneditboxes() {
    editor_->fields.clear();
}

void TForm1::writeframetoedit() {
    editor_->fields.showV2(*tag24);
    readuserurl();
    readcomments();
    readUSLT();
    readpicture();
    readUSER();
    readuserText();
    WriteTimeToEdit();
    editor_->fields.showKept(*tag24);
}

void TForm1::writetag1edit() {
    editor_->fields.showV1(*tag1);
}

void TForm1::WriteTimeToEdit() {
    editor_->fields.showDates(*tag24);
}

// ---- The editor's foot

// Both tags into the current file, ID3v2.4 first; a failed ID3v1 write leaves the new ID3v2.4 tag.
void TForm1::writeCurrentFile() {
    BusyCursor busy(platform());
    editor_->fields.collectV2(*tag24);
    tag24->FileName = toNativePath(currentFile_);
    tag24->WriteTag();
    editor_->fields.collectV1(*tag1);
    tag1->FileName = toNativePath(currentFile_);
    tag1->WriteTag();
}

void TForm1::writeTag() {
    BusyCursor busy(platform());
    writeCurrentFile();
    setLeftTab(Mp3FileTab);
    showBrowsingSide();
}

void TForm1::writeForAll() {
    if (showMessage(QStringLiteral("Caution"),
                    QStringLiteral("Do you realy want to tag all files in the selection list?"),
                    UiPlatform::Icon::Question, int(UiPlatform::Button::Yes) | int(UiPlatform::Button::No),
                    UiPlatform::Button::No) != UiPlatform::Button::Yes)
        return;
    writeCurrentFile();
    // Every file receives the same tag: what the fields and lists show, those
    // stored as Unicode included; the other frames kept from the open file stay out.
    std::vector<KeptFrame> shown;
    for (const KeptFrame &f : tag24->KeptFrames())
        if (shownInEditor(f, *tag24))
            shown.push_back(f);
    tag24->ClearKeptFrames();
    const std::string pictures = toNativePath(pictureFolder_.path());
    BusyCursor busy(platform());
    BatchRunner(*this, editor_->editorProgress, editor_->editorCounter)
        .run(
            [&](int row) {
                const std::string path = toNativePath(selectionFullPath(row));
                requireRegularFile(path, true);
                tag24->FileName = path;
                tag24->ReadTag(pictures, true);
                if (!shown.empty())
                    tag24->SetKeptFrames(shown);
                tag1->FileName = path;
                tag24->WriteTag();
                tag1->WriteTag();
            },
            [](int n) { return QStringLiteral("Write for all: tags written to %1 of %2 files").arg(n).arg(n); });
}

void TForm1::copyToV1() {
    // The user is told which values were left out.
    const QStringList refused = editor_->fields.copyToV1();
    if (!refused.isEmpty())
        showMessage(QStringLiteral("Warning!"),
                    QStringLiteral("The ID3v1.1 tag holds only characters of Windows-1252. "
                                   "These values hold others and were not copied: %1.")
                        .arg(refused.join(QStringLiteral(", "))),
                    UiPlatform::Icon::Warning);
}

void TForm1::copyFromV1() {
    editor_->fields.copyFromV1();
}

void TForm1::cancelEditing() {
    setLeftTab(Mp3FileTab);
    showBrowsingSide();
}

// ---- Entry lists

void TForm1::readuserurl() {
    editor_->entryPanel("ListView2")->fill();
}

void TForm1::readcomments() {
    editor_->entryPanel("ListView4")->fill();
}

void TForm1::readUSLT() {
    editor_->entryPanel("ListView3")->fill();
}

void TForm1::readUSER() {
    editor_->entryPanel("ListView6")->fill();
}

void TForm1::readuserText() {
    editor_->entryPanel("ListView7")->fill();
}

void TForm1::readpicture() {
    editor_->pictures->fill();
}

void TForm1::hidePicturePreview() {
    editor_->pictures->hidePreview();
}

} // namespace tagvane
