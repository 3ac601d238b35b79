#pragma once

#include <QLabel>

namespace tagvane {

// A picture or line that acts like a button: the About picture of the left
// column, the editor's line about kept frames.
class ClickablePicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tagvane
