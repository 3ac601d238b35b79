// The editing flow: opening a file in the editor, showing and collecting the
// fields through the field table, writing one file or the whole selection
// list, the copy buttons, the date fields and the five entry lists.

#include "ui/tagprog1.h"

#include "id3v1/Id3.h"
#include "id3v2/Idtag24.h"
#include "id3v2/keptframes.h"
#include "languages/languages.h"
#include "platform/File.h"
#include "platform/codepage.h"
#include "ui/addlang.h"
#include "ui/batchrunner.h"
#include "ui/datefield.h"
#include "ui/entrylistpanel.h"
#include "ui/imagespage.h"
#include "ui/keptframesdialog.h"
#include "ui/nativename.h"
#include "ui/unicodemark.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <cmath>
#include <string_view>

namespace tagvane {

namespace {

QString fromTag(std::string_view bytes) {
    return QString::fromStdString(cp1252ToUtf8(bytes));
}

std::string toTag(const QString &text) {
    return utf8ToCp1252(text.toStdString());
}

// The bytes before the first zero byte: a description without its
// terminator, or a value that a tagger ended with a NUL.
std::string_view firstValue(const std::string &bytes) {
    return std::string_view(bytes).substr(0, std::string_view(bytes).find('\0'));
}

// A single value that its tagger ended with a NUL, without that NUL, so that
// text typed at its end does not land behind it. A value of several parts
// keeps its separators.
std::string_view withoutFinalNul(const std::string &bytes) {
    if (!bytes.empty() && bytes.find('\0') == bytes.size() - 1)
        return std::string_view(bytes).substr(0, bytes.size() - 1);
    return bytes;
}

QString beforeNul(const std::string &bytes) {
    return fromTag(firstValue(bytes));
}

QString languageName(const std::string &code) {
    return fromTag(LanguageCodeToName(code));
}

// Positions from..from+count-1 (0-based) of s; fewer or none past its end.
std::string part(const std::string &s, size_t from, size_t count) {
    return from < s.size() ? s.substr(from, count) : std::string();
}

// The first item equal to text, letters compared without regard to case; -1 when none.
int findItem(const QComboBox *combo, const QString &text, Qt::CaseSensitivity cs) {
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < combo->count(); ++i)
        if (QString::compare(combo->itemText(i), text, cs) == 0)
            return i;
    return -1;
}

void selectOrEmpty(QComboBox *combo, int index) {
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable())
        combo->setEditText(QString());
}

// Selects the item, or shows the stored text when no item stands for it.
void selectOrShow(QComboBox *combo, int index, const QString &stored) {
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->setEditText(stored);
}

} // namespace

void TForm1::setupEditing() {
    shownValues_.assign(fieldTable().size(), std::nullopt);

    // Below the progress bar, so that it never covers a button of the foot.
    auto *keptLabel = new ClickablePicture(editorPage);
    keptFramesLabel = keptLabel;
    keptFramesLabel->setObjectName(QStringLiteral("keptFramesLabel"));
    keptFramesLabel->setCursor(Qt::PointingHandCursor);
    connect(keptLabel, &ClickablePicture::clicked, this, [this] { runCommand([this] { showHiddenKeptFrames(); }); });
    keptFramesLabel->setGeometry(0, 450, 489, 14);
    keptFramesLabel->hide();

    command(writeTagButton, [this] { writeTag(); });
    command(writeForAllButton, [this] { writeForAll(); });
    command(copyToV1Button, [this] { copyToV1(); });
    command(copyFromV1Button, [this] { copyFromV1(); });
    command(cancelEditingButton, [this] { cancelEditing(); });

    for (QLineEdit *date : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit5}) {
        setDateFieldText(date, blankDate);
        new DateFieldGuard(date, [this] {
            platform().beep();
            showErrorBox(platform(), QStringLiteral("Invalid input value.  Use escape key to abandon changes"));
        });
    }
}

// ---- Showing and collecting through the field table

QString TForm1::controlText(const Field &f) const {
    if (f.conversion == Conversion::Date)
        return dateFieldText(this->*f.edit);
    if (f.edit != nullptr)
        return (this->*f.edit)->text();
    QComboBox *combo = this->*f.combo;
    if (f.conversion == Conversion::V1Genre)
        return combo->currentIndex() < 0 ? QString() : combo->itemText(combo->currentIndex());
    return combo->currentText();
}

void TForm1::showField(const Field &f, const std::string &bytes) {
    const size_t index = size_t(&f - fieldTable().data());
    switch (f.conversion) {
    case Conversion::None:
        if (f.edit != nullptr)
            (this->*f.edit)->setText(fromTag(withoutFinalNul(bytes)));
        else {
            (this->*f.combo)->setCurrentIndex(-1);
            (this->*f.combo)->setEditText(fromTag(withoutFinalNul(bytes)));
        }
        break;
    case Conversion::Language:
        selectOrShow(this->*f.combo,
                     findItem(this->*f.combo, languageName(std::string(firstValue(bytes))), Qt::CaseInsensitive),
                     beforeNul(bytes));
        break;
    case Conversion::Key:
        selectOrShow(this->*f.combo, findItem(this->*f.combo, beforeNul(bytes), Qt::CaseInsensitive), beforeNul(bytes));
        break;
    case Conversion::Genre:
        (this->*f.combo)->setCurrentIndex(-1);
        (this->*f.combo)->setEditText(beforeNul(bytes));
        break;
    case Conversion::V1Genre:
        selectOrEmpty(this->*f.combo, findItem(this->*f.combo, fromTag(bytes), Qt::CaseSensitive));
        break;
    case Conversion::Date:
        break; // WriteTimeToEdit shows the dates
    }
    // What the control shows now goes back as the stored bytes while the user
    // leaves it alone, whatever the conversion made of them.
    if (f.conversion == Conversion::V1Genre)
        shownValues_[index].reset();
    else
        shownValues_[index] = ShownValue{controlText(f), bytes};
}

std::string TForm1::collectField(const Field &f) const {
    const QString text = controlText(f);
    // A text left alone keeps the stored bytes: those the field cannot show,
    // zero bytes, a time of day, a value the conversion does not know.
    const auto &kept = shownValues_[size_t(&f - fieldTable().data())];
    if (kept && kept->text == text)
        return kept->bytes;
    // Text that Windows-1252 lacks goes into a kept frame as UTF-8 (collectKeptValues).
    if (f.v2 != nullptr && f.conversion != Conversion::Date && f.conversion != Conversion::Language &&
        !fitsCp1252(text.toStdString()))
        return {};
    switch (f.conversion) {
    case Conversion::Date:
        return toTag(timeStampFromDate(text));
    case Conversion::Language:
        return LanguageNameToCode(toTag(text));
    case Conversion::None:
    case Conversion::Key:
    case Conversion::Genre:
    case Conversion::V1Genre:
        return toTag(text);
    }
    return toTag(text);
}

void TForm1::collectV2Fields() {
    collectKeptValues();
    for (const Field &f : fieldTable())
        if (f.v2 != nullptr)
            (*tag24).*f.v2 = collectField(f);
}

void TForm1::collectKeptValues() {
    std::vector<KeptFrame> kept = tag24->KeptFrames();
    bool changed = false;
    for (const Field &f : fieldTable()) {
        if (f.v2 == nullptr)
            continue;
        const auto &shown = shownValues_[size_t(&f - fieldTable().data())];
        const QString text = controlText(f);
        if (shown && shown->text == text)
            continue; // left alone: the model's bytes, or the kept frame, go back as they were
        const std::string id = frameIdOf(f.v2);
        // Dates and languages are collected as ASCII codes; the rest as typed.
        const std::string typed = text.toStdString();
        const bool asTyped = f.conversion != Conversion::Date && f.conversion != Conversion::Language;
        if (asTyped && !fitsCp1252(typed)) {
            replaceValue(kept, id, typed);
            changed = true;
        } else if (keptFrameOf(kept, id) != nullptr) {
            replaceValue(kept, id, std::string());
            changed = true;
        }
    }
    if (changed)
        tag24->SetKeptFrames(std::move(kept));
}

void TForm1::collectV1Fields() {
    for (const Field &f : fieldTable())
        if (f.v1 != nullptr)
            (*tag1).*f.v1 = collectField(f);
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
    for (EntryListPanel *panel : entryPanels_)
        panel->list->clear();
    pictures_->list->clear();
    cleaneditboxes();
    if (tag24->Id3v2present)
        writeframetoedit();
    showKeptAndDroppedFrames();
    tag1->FileName = toNativePath(currentFile_);
    tag1->ReadTag();
    writetag1edit();
}

// The foot tells how many frames go back unseen, and which ones the next
// write leaves out because they have no version 2.4 form.
void TForm1::showKeptAndDroppedFrames() {
    QStringList parts;
    // Those a field or a list shows are not counted here.
    const int kept = int(hiddenKeptFrames().size());
    if (kept > 0)
        parts << (kept == 1 ? QStringLiteral("1 more frame kept as it is")
                            : QStringLiteral("%1 more frames kept as they are").arg(kept));
    const std::vector<std::string> &dropped = tag24->DroppedFrames();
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
        keptFramesLabel->setToolTip(kept > 0 ? QStringLiteral("Click to see them") : QString());
    }
    keptFramesLabel->setText(parts.join(QStringLiteral("; ")));
    keptFramesLabel->setVisible(!parts.isEmpty());
}

std::vector<KeptFrame> TForm1::hiddenKeptFrames() const {
    std::vector<KeptFrame> hidden;
    for (const KeptFrame &f : tag24->KeptFrames())
        if (!shownInEditor(f, *tag24))
            hidden.push_back(f);
    return hidden;
}

void TForm1::showHiddenKeptFrames() {
    std::vector<FrameSummary> frames;
    for (const KeptFrame &f : hiddenKeptFrames())
        frames.push_back(describeFrame(f));
    if (frames.empty())
        return;
    KeptFramesDialog dialog(this);
    dialog.setFrames(frames);
    dialog.exec();
}

void TForm1::cleaneditboxes() {
    for (const Field &f : fieldTable()) {
        if (f.v2 == nullptr)
            continue;
        if (f.conversion == Conversion::Date)
            setDateFieldText(this->*f.edit, blankDate);
        else if (f.edit != nullptr)
            (this->*f.edit)->setText(QString());
        else
            selectOrEmpty(this->*f.combo, -1);
        shownValues_[size_t(&f - fieldTable().data())].reset();
        markStoredAsUnicode(f.edit != nullptr ? static_cast<QWidget *>(this->*f.edit) : this->*f.combo, false);
    }
}

void TForm1::writeframetoedit() {
    for (const Field &f : fieldTable())
        if (f.v2 != nullptr && f.conversion != Conversion::Date)
            showField(f, (*tag24).*f.v2);
    readuserurl();
    readcomments();
    readUSLT();
    readpicture();
    readUSER();
    readuserText();
    WriteTimeToEdit();
    showKeptValues();
}

void TForm1::showKeptValues() {
    for (const Field &f : fieldTable()) {
        if (f.v2 == nullptr || !((*tag24).*f.v2).empty())
            continue;
        const KeptFrame *frame = keptFrameOf(tag24->KeptFrames(), frameIdOf(f.v2));
        const std::optional<KeptValue> value = frame ? keptValue(*frame) : std::nullopt;
        if (!value || value->text.empty())
            continue;
        const QString text = QString::fromStdString(value->text);
        const QString first = QString::fromStdString(value->text.substr(0, value->text.find('\0')));
        QWidget *control = f.edit != nullptr ? static_cast<QWidget *>(this->*f.edit) : this->*f.combo;
        switch (f.conversion) {
        case Conversion::None:
            if (f.edit != nullptr) {
                (this->*f.edit)->setText(text);
            } else {
                (this->*f.combo)->setCurrentIndex(-1);
                (this->*f.combo)->setEditText(text);
            }
            break;
        case Conversion::Genre:
            (this->*f.combo)->setCurrentIndex(-1);
            (this->*f.combo)->setEditText(first);
            break;
        case Conversion::Language:
            selectOrShow(this->*f.combo,
                         findItem(this->*f.combo, languageName(utf8ToCp1252(first.toStdString())), Qt::CaseInsensitive),
                         first);
            break;
        case Conversion::Key:
            selectOrShow(this->*f.combo, findItem(this->*f.combo, first, Qt::CaseInsensitive), first);
            break;
        case Conversion::Date:
            DecodeTimeStamp(utf8ToCp1252(first.toStdString()));
            setDateFieldText(this->*f.edit, dateFromParts(fromTag(TimeDay), fromTag(TimeMonth), fromTag(TimeYear)));
            break;
        case Conversion::V1Genre:
            break;
        }
        markStoredAsUnicode(control, value->encoding != 0);
        shownValues_[size_t(&f - fieldTable().data())] = ShownValue{controlText(f), std::string(), true};
    }
}

void TForm1::writetag1edit() {
    for (const Field &f : fieldTable())
        if (f.v1 != nullptr)
            showField(f, (*tag1).*f.v1);
}

void TForm1::DecodeTimeStamp(const std::string &stamp) {
    const size_t length = stamp.size();
    TimeMonth.clear();
    TimeDay.clear();
    if (length <= 4) {
        TimeYear = stamp;
        return;
    }
    TimeYear = part(stamp, 0, 4);
    TimeMonth = part(stamp, 5, 2);
    if (length >= 8)
        TimeDay = part(stamp, 8, 2);
}

void TForm1::WriteTimeToEdit() {
    for (const Field &f : fieldTable()) {
        if (f.conversion != Conversion::Date)
            continue;
        DecodeTimeStamp((*tag24).*f.v2);
        setDateFieldText(this->*f.edit, dateFromParts(fromTag(TimeDay), fromTag(TimeMonth), fromTag(TimeYear)));
        shownValues_[size_t(&f - fieldTable().data())] = ShownValue{controlText(f), (*tag24).*f.v2};
    }
}

// ---- The editor's foot

// Both tags into the current file, ID3v2.4 first; a failed ID3v1 write leaves the new ID3v2.4 tag.
void TForm1::writeCurrentFile() {
    BusyCursor busy(platform());
    collectV2Fields();
    tag24->FileName = toNativePath(currentFile_);
    tag24->WriteTag();
    collectV1Fields();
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
    BatchRunner(*this, editorProgress, editorCounter)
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
    // The ID3v1.1 block stores one byte a character, as its fields refuse
    // typed characters that Windows-1252 lacks: a value holding any is not
    // copied, rather than stored with those characters lost, and the user is
    // told which.
    QStringList refused;
    const auto copy = [&](QLineEdit *to, const QString &text, const char *caption) {
        if (fitsCp1252(text.toStdString()))
            to->setText(text);
        else
            refused << QString::fromLatin1(caption);
    };
    copy(Edit42, Edit4->text(), "Track no.");
    copy(Edit43, Edit1->text(), "Title");
    copy(Edit44, Edit17->text(), "Artist");
    copy(Edit45, dateFieldText(MaskEdit2).mid(6, 4), "Year");
    copy(Edit46, Edit3->text(), "Album");
    ComboBox4->setCurrentIndex(findItem(ComboBox4, ComboBox1->currentText(), Qt::CaseInsensitive));
    if (!refused.isEmpty())
        showMessage(QStringLiteral("Warning!"),
                    QStringLiteral("The ID3v1.1 tag holds only characters of Windows-1252. "
                                   "These values hold others and were not copied: %1.")
                        .arg(refused.join(QStringLiteral(", "))),
                    UiPlatform::Icon::Warning);
}

void TForm1::copyFromV1() {
    Edit4->setText(Edit42->text());
    Edit1->setText(Edit43->text());
    Edit17->setText(Edit44->text());
    Edit3->setText(Edit46->text());
    QString date = QStringLiteral("01.01.") + Edit45->text();
    if (date.size() < 10)
        date += QString(10 - date.size(), u' ');
    setDateFieldText(MaskEdit2, date.left(10));
    const QString genre = ComboBox4->currentIndex() < 0 ? QString() : ComboBox4->currentText();
    selectOrEmpty(ComboBox1, findItem(ComboBox1, genre, Qt::CaseSensitive));
}

void TForm1::cancelEditing() {
    setLeftTab(Mp3FileTab);
    showBrowsingSide();
}

// ---- Entry lists

EntryListPanel *TForm1::entryPanel(const char *listName) const {
    for (EntryListPanel *panel : entryPanels_)
        if (qstrcmp(panel->kind().shape.list, listName) == 0)
            return panel;
    return nullptr;
}

void TForm1::readuserurl() {
    entryPanel("ListView2")->fill();
}

void TForm1::readcomments() {
    entryPanel("ListView4")->fill();
}

void TForm1::readUSLT() {
    entryPanel("ListView3")->fill();
}

void TForm1::readUSER() {
    entryPanel("ListView6")->fill();
}

void TForm1::readuserText() {
    entryPanel("ListView7")->fill();
}

void TForm1::readpicture() {
    pictures_->fill();
}

void TForm1::hidePicturePreview() {
    pictures_->hidePreview();
}

} // namespace tagvane
