#include "ui/imagespage.h"

#include "id3v2/Idtag24.h"
#include "platform/File.h"
#include "platform/fileio.h"
#include "ui/addeditimage.h"
#include "ui/entrylistpanel.h"
#include "ui/nativename.h"
#include "ui/pictureexport.h"
#include "ui/pictureview.h"
#include "ui/tagprog1.h"
#include "ui/tagtext.h"

#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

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

QPushButton *makeButton(QWidget *page, const char *name, const QString &caption, QRect place) {
    auto *b = new QPushButton(caption, page);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    return b;
}

QRadioButton *makeRadio(QWidget *page, const char *name, const QString &caption, int top) {
    auto *r = new QRadioButton(caption, page);
    r->setObjectName(QString::fromLatin1(name));
    r->setGeometry(8, top, 130, 20);
    return r;
}

ImageView::SizeRule sizeRule(const QRadioButton *originalSize) {
    return originalSize->isChecked() ? ImageView::SizeRule::NaturalSize : ImageView::SizeRule::FitToWindow;
}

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
    const PictureEntries &pictures = form_.tag24->PictureList;
    for (int n = 1; n <= pictures.Count; ++n) {
        auto *row = new QTreeWidgetItem(list);
        row->setText(0, QString::number(n));
        row->setText(1, textUpToNul(pictures.Description[n]));
        row->setText(2, textUpToNul(pictures.Mime[n]));
        row->setText(3, textUpToNul(pictures.PictureType[n]));
    }
}

void ImagesPage::hidePreview() {
    imageBox->setViewVisible(false);
}

void ImagesPage::showPictureAt(int position) {
    const PictureEntries &pictures = form_.tag24->PictureList;
    if (position < 1 || position > pictures.Count)
        return;
    // showFile throws before sizing when the file cannot be decoded, which
    // leaves the previous picture and size as they were.
    imageBox->showFile(QString::fromStdString(pictures.PictureFile[position]), sizeRule(originalSizeRadio));
}

void ImagesPage::applySizeRule() {
    if (imageBox->picture().isNull())
        return;
    imageBox->applySizeRule(sizeRule(originalSizeRadio));
}

void ImagesPage::refill() {
    list->clear();
    fill();
}

void ImagesPage::addPicture() {
    if (form_.Form3 == nullptr)
        return;
    PictureEntries &pictures = form_.tag24->PictureList;
    if (pictures.Count >= stringarray::Capacity) {
        form_.showMessage(
            QStringLiteral("Warning!"),
            QStringLiteral("This tag already holds %1 pictures; no more can be added.").arg(stringarray::Capacity),
            UiPlatform::Icon::Warning);
        return;
    }
    const std::optional<TForm3::Picture> picture = form_.Form3->executeAdd();
    if (!picture)
        return;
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
    if (form_.Form3 == nullptr)
        return;
    const PictureEntries &pictures = form_.tag24->PictureList;
    const std::optional<TForm3::Picture> picture = form_.Form3->executeEdit(
        {pictures.Description[p], pictures.PictureType[p], pictures.Mime[p], pictures.PictureFile[p]});
    if (!picture)
        return;
    form_.tag24->SetPicture(picture->description, picture->pictureType, picture->mime, picture->pictureFile, p);
    refill();
}

void ImagesPage::deletePicture() {
    if (!list->selectionModel()->hasSelection())
        return;
    const int p = form_.current.positionIn(list);
    if (p == 0)
        return;
    form_.tag24->DeletePicture(p);
    refill();
}

void ImagesPage::exportPicture() {
    const int p = form_.current.positionIn(list);
    if (!list->selectionModel()->hasSelection() || p == 0) {
        form_.showMessage(QStringLiteral("Error"), QStringLiteral("Please select image for export"),
                          UiPlatform::Icon::Warning);
        return;
    }
    const PictureEntries &pictures = form_.tag24->PictureList;
    // The tag's texts only suggest: the extension is one of a fixed list of
    // picture formats and the name a plain one, so one Return in the dialog
    // writes a picture file inside the export folder.
    const QString extension = pictureExtension(pictures.Mime[p], pictures.PictureFile[p]);

    UiPlatform::FileRequest request;
    request.filter = QStringLiteral("Image file (*.%1)").arg(extension);
    request.defaultExtension = extension;
    request.fileName = exportFileName(pictures.Description[p], extension);
    request.initialFolder = exportFolder;
    const std::optional<QString> target = form_.platform().saveFile(request);
    if (!target)
        return;
    lastExportFile = *target;

    // Copied file to file, never held whole.
    File source(pictures.PictureFile[p], File::Mode::Read);
    File copy(target->toStdString(), File::Mode::CreateTruncate);
    std::vector<char> block(CopyBlock);
    for (;;) {
        const size_t n = source.readSome(block.data(), block.size());
        if (n == 0)
            break;
        copy.write(block.data(), n);
    }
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
