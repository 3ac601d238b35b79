#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace tagvane {

class TForm1;

// The Turbo Renamer page: a list of templates (prefix, frame name, suffix)
// that names every file of the selection list from its tags.
class TurboRenamerPage : public QWidget {
    Q_OBJECT
public:
    TurboRenamerPage(TForm1 &form, QWidget *parent);

    struct Template {
        QString prefix;
        QString frameName;
        QString suffix;
    };
    std::vector<Template> templates() const;
    // Replaces the list and shows the name it makes.
    void setTemplates(const std::vector<Template> &templates);
    void appendTemplate(const QString &prefix, const QString &frameName, const QString &suffix);
    // Shows the name the templates make, "Unknown" standing before any is added.
    void showPreview();
    void renameSelection();
    void resetProgress();

    QLineEdit *prefixEdit;
    QComboBox *frameNameCombo;
    QLineEdit *suffixEdit;
    QPushButton *templateAddButton;
    QPushButton *templateDeleteButton;
    QTreeWidget *templateList;
    QLabel *renamePreview;
    QPushButton *renameButton;
    QProgressBar *renamerProgress;
    QLabel *renamerCounter;

private:
    void build();
    void addTemplate();
    void deleteTemplate();

    TForm1 &form_;
};

} // namespace tagvane
