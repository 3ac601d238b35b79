#pragma once

// The frames of the open file that the editor shows nowhere else, read only:
// each one's ID, what it is and what it holds.

#include "id3v2/keptframes.h"

#include <QDialog>

#include <vector>

class QTreeWidget;
class QPushButton;

namespace tagvane {

class KeptFramesDialog : public QDialog {
    Q_OBJECT
public:
    explicit KeptFramesDialog(QWidget *parent = nullptr);

    // Lists the frames, in the order given.
    void setFrames(const std::vector<FrameSummary> &frames);

    QTreeWidget *list;
    QPushButton *closeButton;
};

} // namespace tagvane
