#pragma once

#include "ui/editorfields.h"

#include <QWidget>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace tagvane {

class ClickablePicture;
class EntryListPanel;
class ID3v24;
class ImagesPage;
class TForm1;
struct KeptFrame;

// The editor page: eight sub-pages (the fields, the five entry lists, the
// images page), and the foot with its commands, the progress of "Write for
// all", the line naming the open file and the line about kept frames.
class TagEditorPage : public QWidget {
    Q_OBJECT
public:
    TagEditorPage(TForm1 &form, QWidget *parent);

    // The entry-list panel whose list has that objectName.
    EntryListPanel *entryPanel(const char *listName) const;
    const std::vector<EntryListPanel *> &entryPanels() const { return entryPanels_; }

    // The line below the progress bar names the open file and, when there is
    // one, leaves room for the note on kept and dropped frames to its right.
    void showOpenFile(const QString &file);
    // The foot tells how many frames of the tag go back unseen, and which ones
    // the next write leaves out because they have no version 2.4 form.
    void showKeptAndDroppedFrames(const ID3v24 &tag);
    // The list of the frames no field or list shows, as the foot's count opens it.
    void showHiddenKeptFrames(const ID3v24 &tag);

    EditorFields fields;

    QStackedWidget *editorPages;
    QWidget *subPage[8];
    ImagesPage *pictures;
    QPushButton *writeTagButton;
    QPushButton *writeForAllButton;
    QPushButton *copyToV1Button;
    QPushButton *copyFromV1Button;
    QPushButton *cancelEditingButton;
    QProgressBar *editorProgress;
    QLabel *editorDoneLabel;
    QLabel *editorCounter;
    ClickablePicture *keptFramesLabel;
    QLabel *openFileLabel;

private:
    void buildFoot();
    void buildSubPages(TForm1 &form);

    std::vector<EntryListPanel *> entryPanels_;
};

} // namespace tagvane
