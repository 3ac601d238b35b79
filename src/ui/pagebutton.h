#pragma once

#include <QPushButton>
#include <QRect>
#include <QString>

namespace tagvane {

// The pages place their controls at fixed spots, as the window was drawn;
// a button needs its object name too, which tests and shortcuts find it by.
inline QPushButton *makeButton(QWidget *page, const char *name, const QString &caption, QRect place) {
    auto *b = new QPushButton(caption, page);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    return b;
}

} // namespace tagvane
