/*
 * Makes a label act like a button: releasing the left mouse button inside it, or pressing Space,
 * Return or Enter, emits clicked.
 */
#include "ui/clickablepicture.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tagvane {

void ClickablePicture::mouseReleaseEvent(QMouseEvent *event) {
    // A release outside the label, as after dragging away from it, gives no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickablePicture::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

} // namespace tagvane
