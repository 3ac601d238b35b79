#pragma once

#include "ui/addeditimage.h"

#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace tagvane {

class ImageView;
class ListPanel;
class PictureCanvas;
class TForm1;

// The editor's images page: the pictures of the open tag, a view of the
// chosen one, and adding, replacing, deleting, exporting and copying
// pictures. Every change goes straight into tag24 and the list is rebuilt
// from it.
class ImagesPage : public QWidget {
    Q_OBJECT
public:
    ImagesPage(TForm1 &form, QWidget *parent);

    // Adds a row for each picture of tag24, after a read; the caller empties
    // the list first. Pictures that tag24 keeps aside as frames of their own
    // (a description stored as UTF-16 or UTF-8, mostly) follow the model's,
    // in file order, their images written into the picture folder.
    void fill();
    // Hides the view; the editing flow calls it before every read.
    void hidePreview();

    // Initial folder of the export dialog ("Export Images" of the program
    // folder until the settings set it at start) and the last file exported
    // to (the settings keep its folder at the end).
    QString exportFolder;
    QString lastExportFile;

    QTreeWidget *list;
    QPushButton *addButton, *editButton, *deleteButton;
    QPushButton *exportButton, *clipboardButton, *zoomInButton, *zoomOutButton;
    QRadioButton *originalSizeRadio, *fitToWindowRadio;
    ImageView *imageBox;      // the scrollable box with its view
    PictureCanvas *imageView; // the view itself, 257 x 193 at start, hidden

private:
    void build();
    void connectControls();
    // Shows entry `position` of the list in the view, sized by the radios.
    void showPictureAt(int position);
    void applySizeRule();
    void refill();
    void fillRows();
    // The positions, among the kept frames, of the pictures listed after the
    // model's.
    std::vector<size_t> keptRows() const;
    int rowCount() const;
    void extractKeptPictures();
    // Writes the files anew when they no longer match the kept pictures.
    void keepFilesInStep();
    // The picture file of the row at `position`.
    std::string pictureFileAt(int position) const;
    // Appends a picture the dialog gave as a kept frame of its own.
    void appendKept(const TForm3::Picture &picture, std::string image);
    void addPicture();
    void editPicture();
    void deletePicture();
    void exportPicture();
    void toClipboard();

    TForm1 &form_;
    // The picture file of each kept picture, in the order of keptRows.
    std::vector<std::string> keptFiles_;
};

} // namespace tagvane
