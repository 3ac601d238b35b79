#include "ui/imagespage.h"

#include "id3v2/Idtag24.h"
#include "id3v2/framestore.h"
#include "id3v2/keptframes.h"
#include "platform/File.h"
#include "platform/codepage.h"
#include "platform/fileio.h"
#include "ui/addeditimage.h"
#include "ui/entrylistpanel.h"
#include "ui/nativename.h"
#include "ui/pagebutton.h"
#include "ui/pictureexport.h"
#include "ui/pictureview.h"
#include "ui/tagprog1.h"
#include "ui/tagtext.h"
#include "ui/unicodemark.h"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <optional>
#include <vector>

namespace tagvane {

namespace {

const ListPanelShape pictureListShape = {"Pictures:",
                                         "ListView5",
                                         {"No.", "Description", "Format", "Type"},
                                         {30, 200, 80, 150},
                                         {"pictureAddButton", "pictureEditButton", "pictureDeleteButton"},
                                         "Delete",
                                         34,
                                         96};

QRadioButton *makeRadio(QWidget *page, const char *name, const QString &caption, int top) {
    auto *r = new QRadioButton(caption, page);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(8, top, 130, 20);
    return r;
}

ImageView::SizeRule sizeRule(const QRadioButton *originalSize) {
    return originalSize->isChecked() ? ImageView::SizeRule::NaturalSize : ImageView::SizeRule::FitToWindow;
}

// A kept picture as the dialog shows it.
TForm3::Picture dialogPicture(const KeptEntry &e, const std::string &file) {
    return {e.description + '\0', PictureTypeName(e.pictureType), e.mime + '\0', file, true, e.encoding != 0};
}

QString descriptionText(const TForm3::Picture &p) {
    const std::string_view d = upToNul(p.description);
    return p.utf8 ? QString::fromUtf8(d.data(), qsizetype(d.size())) : fromTag(d);
}

// The frame of a picture the dialog gave: its description in Windows-1252
// when that holds it, else in UTF-8. `type` is the type byte when the dialog
// left the type as it was, which keeps a byte the type list has no name for.
KeptFrame pictureFrame(const TForm3::Picture &p, std::string image, std::optional<uint8_t> type = std::nullopt) {
    KeptEntry e;
    e.description = descriptionText(p).toStdString();
    e.mime = std::string(upToNul(p.mime));
    e.pictureType = type ? *type : PictureTypeCode(p.pictureType);
    e.image = std::move(image);
    return entryFrame("APIC", e);
}

// Kept pictures are numbered from 101 on, so that their files never take the
// name of one the readers wrote (numbered 1 to 100).
constexpr int keptPictureNumbers = stringarray::Capacity;

} // namespace

ImagesPage::ImagesPage(TForm1 &form, QWidget *parent)
    : QWidget(parent), exportFolder(makerealpath(makerealpath(form.programFolder()) + QStringLiteral("Export Images"))),
      form_(form) {
    setObjectName(QStringLiteral("imagesPage"));
    build();
    connectControls();
}

void ImagesPage::build() {
    const auto *panel = new ListPanel(this, pictureListShape);
    list = panel->list;
    addButton = panel->addButton;
    editButton = panel->editButton;
    deleteButton = panel->removeButton;
    exportButton = makeButton(this, "exportButton", QStringLiteral("Export to file"), {8, 166, 130, 25});
    clipboardButton = makeButton(this, "clipboardButton", QStringLiteral("Send to clipboard"), {8, 196, 130, 25});
    zoomInButton = makeButton(this, "zoomInButton", QStringLiteral("Zoom in"), {8, 232, 63, 25});
    zoomOutButton = makeButton(this, "zoomOutButton", QStringLiteral("Zoom out"), {75, 232, 63, 25});
    originalSizeRadio = makeRadio(this, "originalSizeRadio", QStringLiteral("Original Size"), 268);
    fitToWindowRadio = makeRadio(this, "fitToWindowRadio", QStringLiteral("Fit to Window"), 292);
    fitToWindowRadio->setChecked(true);
    imageBox = new ImageView(imagesPageView, this);
    imageBox->setObjectName(QStringLiteral("imageBox"));
    imageBox->move(288, 154);
    imageView = imageBox->canvas();
    imageView->setObjectName(QStringLiteral("imageView"));
    form_.current.track(list);
}

void ImagesPage::connectControls() {
    // Queued, and only for rows that still exist when the event arrives: emptying
    // the list (a refill after a change, or the editing flow before a read)
    // deselects the row first, and that must not show a picture of a tag whose
    // rows are gone.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                const QItemSelection &changed = selected.isEmpty() ? deselected : selected;
                if (changed.isEmpty())
                    return;
                const QPersistentModelIndex row(changed.first().topLeft());
                QMetaObject::invokeMethod(
                    this,
                    [this, row] {
                        if (row.isValid())
                            form_.runCommand([this, row] { showPictureAt(row.row() + 1); });
                    },
                    Qt::QueuedConnection);
            });

    form_.command(addButton, [this] { addPicture(); });
    form_.command(editButton, [this] { editPicture(); });
    form_.command(deleteButton, [this] { deletePicture(); });
    form_.command(exportButton, [this] { exportPicture(); });
    form_.command(clipboardButton, [this] { toClipboard(); });
    form_.command(zoomInButton, [this] { imageBox->zoomIn(); });
    form_.command(zoomOutButton, [this] { imageBox->zoomOut(); });
    form_.command(originalSizeRadio, [this] { applySizeRule(); });
    form_.command(fitToWindowRadio, [this] { applySizeRule(); });
}

void ImagesPage::fill() {
    extractKeptPictures();
    fillRows();
}

void ImagesPage::fillRows() {
    const ID3v24 &tag = *form_.tag24;
    const PictureEntries &pictures = tag.PictureList;
    for (int n = 1; n <= pictures.Count; ++n) {
        auto *row = new QTreeWidgetItem(list);
        row->setText(0, QString::number(n));
        row->setText(1, textUpToNul(pictures.Description[n]));
        row->setText(2, textUpToNul(pictures.Mime[n]));
        row->setText(3, textUpToNul(pictures.PictureType[n]));
    }
    int n = pictures.Count;
    for (size_t at : keptRows()) {
        const KeptEntry e = *keptEntry(tag.KeptFrames()[at], ImageBytes::SizeOnly);
        auto *row = new QTreeWidgetItem(list);
        row->setText(0, QString::number(++n));
        row->setText(1, QString::fromStdString(e.description));
        row->setText(2, fromTag(e.mime));
        row->setText(3, fromTag(PictureTypeName(e.pictureType)));
        if (e.encoding != 0)
            markRowStoredAsUnicode(row);
    }
}

std::vector<size_t> ImagesPage::keptRows() const {
    std::vector<size_t> rows;
    const std::vector<KeptFrame> &kept = form_.tag24->KeptFrames();
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].id == "APIC" && keptEntry(kept[i], ImageBytes::SizeOnly))
            rows.push_back(i);
    return rows;
}

int ImagesPage::rowCount() const {
    return form_.tag24->PictureList.Count + int(keptRows().size());
}

void ImagesPage::extractKeptPictures() {
    keptFiles_.clear();
    PictureFolder &folder = form_.pictureFolder();
    int n = keptPictureNumbers;
    for (size_t at : keptRows()) {
        const std::string path = extractPicture(form_.tag24->KeptFrames()[at], toNativePath(folder.path()), ++n);
        folder.rememberExtracted(fromNativePath(path));
        keptFiles_.push_back(path);
    }
}

std::string ImagesPage::pictureFileAt(int position) const {
    const PictureEntries &pictures = form_.tag24->PictureList;
    if (position >= 1 && position <= pictures.Count)
        return pictures.PictureFile[position];
    const size_t k = size_t(position - pictures.Count - 1);
    return position > pictures.Count && k < keptFiles_.size() ? keptFiles_[k] : std::string();
}

void ImagesPage::keepFilesInStep() {
    // Only this page changes the kept pictures, but a read of a file without
    // a tag fills no list and leaves the files of the file read before.
    if (keptFiles_.size() != keptRows().size())
        extractKeptPictures();
}

void ImagesPage::appendKept(const TForm3::Picture &picture, std::string image) {
    keepFilesInStep();
    std::vector<KeptFrame> kept = form_.tag24->KeptFrames();
    kept.push_back(pictureFrame(picture, std::move(image)));
    form_.tag24->SetKeptFrames(std::move(kept));
    keptFiles_.push_back(picture.pictureFile);
}

void ImagesPage::hidePreview() {
    imageBox->setViewVisible(false);
}

void ImagesPage::showPictureAt(int position) {
    if (position < 1 || position > rowCount())
        return;
    // showFile throws before sizing when the file cannot be decoded, which
    // leaves the previous picture and size as they were.
    imageBox->showFile(QString::fromStdString(pictureFileAt(position)), sizeRule(originalSizeRadio));
}

void ImagesPage::applySizeRule() {
    if (imageBox->picture().isNull())
        return;
    imageBox->applySizeRule(sizeRule(originalSizeRadio));
}

void ImagesPage::refill() {
    list->clear();
    keepFilesInStep();
    fillRows();
}

void ImagesPage::addPicture() {
    if (form_.Form3 == nullptr)
        return;
    PictureEntries &pictures = form_.tag24->PictureList;
    if (rowCount() >= stringarray::Capacity) {
        form_.showMessage(
            QStringLiteral("Warning!"),
            QStringLiteral("This tag already holds %1 pictures; no more can be added.").arg(stringarray::Capacity),
            UiPlatform::Icon::Warning);
        return;
    }
    const std::optional<TForm3::Picture> picture = form_.Form3->executeAdd();
    if (!picture)
        return;
    // A description Windows-1252 lacks is written as UTF-8, in a frame of its own.
    if (picture->utf8)
        appendKept(*picture, readWholeFile(picture->pictureFile));
    else
        form_.tag24->SetPicture(picture->description, picture->pictureType, picture->mime, picture->pictureFile,
                                pictures.Count + 1);
    refill();
}

void ImagesPage::editPicture() {
    const int p = form_.current.positionIn(list);
    if (p == 0) {
        form_.showMessage(QStringLiteral("Warning!"), QStringLiteral("You have not chosen any image to edit!"),
                          UiPlatform::Icon::Warning);
        return;
    }
    if (form_.Form3 == nullptr || p > rowCount())
        return;
    ID3v24 &tag = *form_.tag24;
    const int count = tag.PictureList.Count;
    std::optional<size_t> keptAt;
    std::optional<KeptEntry> keptPicture;
    TForm3::Picture shown;
    if (p <= count) {
        const PictureEntries &pictures = tag.PictureList;
        shown = {pictures.Description[p], pictures.PictureType[p], pictures.Mime[p], pictures.PictureFile[p]};
    } else {
        keepFilesInStep();
        keptAt = keptRows()[size_t(p - count - 1)];
        keptPicture = keptEntry(tag.KeptFrames()[*keptAt], ImageBytes::SizeOnly);
        shown = dialogPicture(*keptPicture, keptFiles_[size_t(p - count - 1)]);
    }
    const std::optional<TForm3::Picture> picture = form_.Form3->executeEdit(shown);
    if (!picture)
        return;
    // The dialog let events through: the row may have gone meanwhile.
    if (form_.current.positionIn(list) != p || p > rowCount())
        return;
    if (keptAt) {
        const bool sameFile = picture->pictureFile == shown.pictureFile;
        const bool sameType = picture->pictureType == shown.pictureType;
        // Confirmed unchanged, the frame stays as it was stored, byte for byte.
        if (!sameFile || !sameType || picture->mime != shown.mime ||
            descriptionText(*picture) != descriptionText(shown)) {
            std::string image =
                sameFile ? keptEntry(tag.KeptFrames()[*keptAt])->image : readWholeFile(picture->pictureFile);
            std::vector<KeptFrame> kept = tag.KeptFrames();
            kept[*keptAt] = pictureFrame(*picture, std::move(image),
                                         sameType ? std::optional<uint8_t>(keptPicture->pictureType) : std::nullopt);
            tag.SetKeptFrames(std::move(kept));
            keptFiles_[size_t(p - count - 1)] = picture->pictureFile;
        }
    } else if (picture->utf8) {
        // Read first: a picture file that cannot be read leaves the entry where it was.
        std::string image = readWholeFile(picture->pictureFile);
        tag.DeletePicture(p);
        appendKept(*picture, std::move(image));
    } else {
        tag.SetPicture(picture->description, picture->pictureType, picture->mime, picture->pictureFile, p);
    }
    refill();
}

void ImagesPage::deletePicture() {
    if (!list->selectionModel()->hasSelection())
        return;
    const int p = form_.current.positionIn(list);
    ID3v24 &tag = *form_.tag24;
    const int count = tag.PictureList.Count;
    if (p == 0 || p > rowCount())
        return;
    if (p <= count) {
        tag.DeletePicture(p);
    } else {
        keepFilesInStep();
        const size_t k = size_t(p - count - 1);
        std::vector<KeptFrame> kept = tag.KeptFrames();
        kept.erase(kept.begin() + long(keptRows()[k]));
        tag.SetKeptFrames(std::move(kept));
        keptFiles_.erase(keptFiles_.begin() + long(k));
    }
    refill();
}

void ImagesPage::exportPicture() {
    const int p = form_.current.positionIn(list);
    if (!list->selectionModel()->hasSelection() || p == 0) {
        form_.showMessage(QStringLiteral("Error"), QStringLiteral("Please select image for export"),
                          UiPlatform::Icon::Warning);
        return;
    }
    if (p > rowCount())
        return;
    const PictureEntries &pictures = form_.tag24->PictureList;
    const std::string file = pictureFileAt(p);
    std::string mime;
    QString description;
    if (p <= pictures.Count) {
        mime = pictures.Mime[p];
        description = textUpToNul(pictures.Description[p]);
    } else {
        const KeptEntry e =
            *keptEntry(form_.tag24->KeptFrames()[keptRows()[size_t(p - pictures.Count - 1)]], ImageBytes::SizeOnly);
        mime = e.mime;
        description = QString::fromStdString(e.description);
    }
    // The tag's texts only suggest: the extension is one of a fixed list of
    // picture formats and the name a plain one, so one Return in the dialog
    // writes a picture file inside the export folder.
    const QString extension = pictureExtension(mime, file);

    UiPlatform::FileRequest request;
    request.filter = QStringLiteral("Image file (*.%1)").arg(extension);
    request.defaultExtension = extension;
    request.fileName = exportFileName(description, extension);
    request.initialFolder = exportFolder;
    const std::optional<QString> target = form_.platform().saveFile(request);
    if (!target)
        return;
    lastExportFile = *target;

    // Copied file to file, never held whole.
    File source(file, File::Mode::Read);
    File copy(target->toStdString(), File::Mode::CreateTruncate);
    copy.copyFrom(source, 0, source.size(), CopyBlock);
    copy.close();
}

void ImagesPage::toClipboard() {
    // Only a picture the user can see goes out; a hidden view still holds the
    // picture of a file read before, which would be a surprise on the clipboard.
    if (!imageBox->viewVisible() || imageBox->picture().isNull())
        return;
    form_.platform().setClipboardImage(imageBox->picture());
}

} // namespace tagvane
