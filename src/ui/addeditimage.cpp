/*
 * Runs the modal picture dialog, which has a description, a picture type, a path with its MIME
 * type, and a preview that can be zoomed or switched between natural size and fit to window.
 * executeAdd and executeEdit each run setup, then exec, then collect on acceptance; collect turns
 * the fields into a Picture entry. The MIME type, the folders and the last picked file live in
 * members and carry over between showings. Every change to the description, path or type reruns
 * refreshMark, which compares collect's current result with the snapshot taken after setup.
 */
#include "ui/addeditimage.h"

#include "id3v2/Idtag24.h"
#include "platform/codepage.h"
#include "ui/addlang.h"
#include "ui/tagtext.h"
#include "ui/unicodemark.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tagvane {

namespace {

// The picture types in type-byte order, "Other" to "Publisher/Studio logotype".
constexpr int pictureTypeCount = 21;

} // namespace

TForm3::TForm3(UiPlatform &platform, QWidget *parent) : QDialog(parent), platform_(platform) {
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Add Image"));
    setFixedSize(544, 415);
    setModal(true);

    const auto named = [](auto *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    const auto label = [this](const char *text, int top) {
        auto *l = new QLabel(QString::fromLatin1(text), this);
        l->setGeometry(8, top, 225, 16);
        return l;
    };

    imageView_ = named(new ImageView(pictureDialogView, this), "imageView");
    imageView_->move(239, 8);

    label("Description:", 8);
    descriptionEdit_ = named(new QLineEdit(this), "descriptionEdit");
    descriptionEdit_->setGeometry(8, 24, 225, 22);

    label("Type:", 54);
    typeCombo_ = named(new QComboBox(this), "typeCombo");
    typeCombo_->setGeometry(8, 70, 225, 22);
    typeCombo_->setEditable(false);
    // The names are added in code order, so the combo index equals the type byte, 0 to 20;
    // setupEdit still finds its entry by exact text.
    for (int code = 0; code < pictureTypeCount; ++code)
        typeCombo_->addItem(fromTag(PictureTypeName(static_cast<uint8_t>(code))));
    typeCombo_->setCurrentIndex(-1);

    label("Image Format:", 100);
    formatLabel_ = named(new QLabel(QStringLiteral("Unknown"), this), "formatLabel");
    formatLabel_->setGeometry(8, 116, 225, 16);

    label("Image Path:", 140);
    pathEdit_ = named(new QLineEdit(this), "pathEdit");
    pathEdit_->setGeometry(8, 156, 225, 22);

    loadButton_ = named(new QPushButton(QStringLiteral("Load file..."), this), "loadButton");
    loadButton_->setGeometry(8, 186, 100, 25);

    zoomInButton_ = named(new QPushButton(QStringLiteral("Zoom in"), this), "zoomInButton");
    zoomInButton_->setGeometry(8, 222, 75, 25);
    zoomOutButton_ = named(new QPushButton(QStringLiteral("Zoom out"), this), "zoomOutButton");
    zoomOutButton_->setGeometry(90, 222, 75, 25);

    originalSizeButton_ = named(new QRadioButton(QStringLiteral("Original size"), this), "originalSizeButton");
    originalSizeButton_->setGeometry(8, 256, 150, 20);
    fitToWindowButton_ = named(new QRadioButton(QStringLiteral("Fit to window"), this), "fitToWindowButton");
    fitToWindowButton_->setGeometry(8, 278, 150, 20);
    auto *sizeGroup = new QButtonGroup(this);
    sizeGroup->addButton(originalSizeButton_);
    sizeGroup->addButton(fitToWindowButton_);
    fitToWindowButton_->setChecked(true);

    addButton_ = named(new QPushButton(QStringLiteral("Add"), this), "addButton");
    addButton_->setGeometry(8, 380, 75, 25);
    cancelButton_ = named(new QPushButton(QStringLiteral("Cancel"), this), "cancelButton");
    cancelButton_->setGeometry(90, 380, 75, 25);

    // Return confirms unless a button has the focus, which it then presses;
    // Escape cancels (QDialog).
    addButton_->setDefault(true);

    connect(loadButton_, &QPushButton::clicked, this, &TForm3::loadFile);
    connect(zoomInButton_, &QPushButton::clicked, imageView_, &ImageView::zoomIn);
    connect(zoomOutButton_, &QPushButton::clicked, imageView_, &ImageView::zoomOut);
    // The radio buttons react to clicked, so a rule is only reapplied on a user click, and only to
    // a picture already shown.
    connect(originalSizeButton_, &QRadioButton::clicked, this, &TForm3::applySizeRuleToShownPicture);
    connect(fitToWindowButton_, &QRadioButton::clicked, this, &TForm3::applySizeRuleToShownPicture);
    connect(addButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(descriptionEdit_, &QLineEdit::textChanged, this, &TForm3::refreshMark);
    connect(pathEdit_, &QLineEdit::textChanged, this, &TForm3::refreshMark);
    connect(typeCombo_, &QComboBox::currentIndexChanged, this, &TForm3::refreshMark);
}

void TForm3::showEvent(QShowEvent *event) {
    // Every showing starts typing in the description, never on the button used last.
    descriptionEdit_->setFocus(Qt::OtherFocusReason);
    // Set again on each showing because another button may have taken the default during the last
    // use.
    addButton_->setDefault(true);
    QDialog::showEvent(event);
    // Runs after the base showEvent, so the one-shot filter catches the focus-in that comes with
    // the shown window and leaves the cursor at the end without a selection.
    keepCursorAtEnd(descriptionEdit_);
}

ImageView::SizeRule TForm3::sizeRule() const {
    return originalSizeButton_->isChecked() ? ImageView::SizeRule::NaturalSize : ImageView::SizeRule::FitToWindow;
}

void TForm3::applySizeRuleToShownPicture() {
    if (!imageView_->picture().isNull())
        imageView_->applySizeRule(sizeRule());
}

void TForm3::setupAdd() {
    descriptionEdit_->clear();
    pathEdit_->clear();
    typeCombo_->setCurrentIndex(-1);
    imageView_->setViewVisible(false);
    storedAsUnicode_ = false;
    // Called explicitly because clear emits no textChanged when a field is already empty, and the
    // mark must reflect the reset flag.
    refreshMark();
}

void TForm3::refreshMark() {
    const Picture now = collect();
    // Marked when the description needs UTF-8 now, or when it was stored in Unicode and every
    // collected field still equals the snapshot; any change drops that second reason, and changing
    // the field back restores it.
    markStoredAsUnicode(descriptionEdit_, now.utf8 || (storedAsUnicode_ && now == setUpAs_));
}

void TForm3::setupEdit(const Picture &entry) {
    // A UTF-8 entry is decoded as UTF-8 up to its first NUL; otherwise the bytes go through the
    // tag-text conversion.
    descriptionEdit_->setText(entry.utf8 ? QString::fromStdString(std::string(upToNul(entry.description)))
                                         : textUpToNul(entry.description));
    typeCombo_->setCurrentIndex(
        typeCombo_->findText(fromTag(entry.pictureType), Qt::MatchExactly | Qt::MatchCaseSensitive));
    const QString path = QString::fromUtf8(entry.pictureFile);
    pathEdit_->setText(path);
    formatLabel_->setText(textUpToNul(entry.mime));
    try {
        // Edit mode shows the picture at its natural size, whatever size rule is chosen.
        imageView_->showFile(path, ImageView::SizeRule::NaturalSize);
    } catch (const std::exception &e) {
        imageView_->setViewVisible(false);
        showErrorBox(platform_, QString::fromLocal8Bit(e.what()));
    }
    // mime_ is taken from the label before the snapshot because collect reads mime_, so the
    // entry's own MIME type is kept even when the preview fails.
    mime_ = formatLabel_->text();
    setUpAs_ = collect();
    // These are set after the setText calls above, whose textChanged signals ran refreshMark
    // against the old snapshot; the last refreshMark recomputes the mark with the new state.
    storedAsUnicode_ = entry.storedAsUnicode;
    refreshMark();
}

TForm3::Picture TForm3::collect() const {
    Picture out;
    const QString description = descriptionEdit_->text();
    // toStdString gives UTF-8, so this tests whether every character has a Windows-1252 byte;
    // "café" fits, while one Greek letter switches the whole description to UTF-8.
    out.utf8 = !fitsCp1252(description.toStdString());
    out.description = (out.utf8 ? description.toStdString() : toTag(description)) + '\0';
    out.pictureType = typeCombo_->currentIndex() < 0 ? std::string() : toTag(typeCombo_->currentText());
    // The description and the MIME type each get one terminating NUL; pictureType and pictureFile
    // get none.
    out.mime = toTag(mime_) + '\0';
    out.pictureFile = pathEdit_->text().toUtf8().toStdString();
    return out;
}

std::optional<TForm3::Picture> TForm3::executeAdd() {
    setupAdd();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return collect();
}

std::optional<TForm3::Picture> TForm3::executeEdit(const Picture &entry) {
    setupEdit(entry);
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return collect();
}

void TForm3::loadFile() {
    auto request = UiPlatform::FileRequest::reopening(QStringLiteral("Load file"), pictureFolder_, lastOpenedPicture_);
    request.filter = pictureOpenFilter();
    const std::optional<QString> picked = platform_.openPicture(request);
    if (!picked)
        return;
    // The path, the last picked file and the MIME type are recorded before the preview, so they
    // stay set even when showFile throws and only the error box reports it.
    pathEdit_->setText(*picked);
    lastOpenedPicture_ = *picked;
    mime_ = mimeTypeForPictureFile(*picked);
    formatLabel_->setText(mime_);
    refreshMark();
    try {
        imageView_->showFile(*picked, sizeRule());
    } catch (const std::exception &e) {
        showErrorBox(platform_, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace tagvane
