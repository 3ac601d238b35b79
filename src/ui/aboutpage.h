#pragma once

#include <QWidget>

class QPushButton;

namespace tagvane {

class TForm1;

// The About page: the program's picture, name and credit, and three buttons
// that hand the author's addresses to the desktop.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    AboutPage(TForm1 &form, QWidget *parent);

    // Placeholders for the author's addresses.
    static constexpr const char *authorMail = "tagvane@example.org";
    static constexpr const char *authorWebPage = "www.example.org/tagvane";

    QPushButton *registerButton;
    QPushButton *reportBugButton;
    QPushButton *checkVersionButton;
};

} // namespace tagvane
