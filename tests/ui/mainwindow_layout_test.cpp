// Every page and sub-page: no control overlaps another or leaves its page, and
// no caption is cut. With TAGVANE_SCREENSHOT_DIR set, each view is also saved
// as a PNG file there (scripts/screenshots.sh).

#include "mainwindow_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>

namespace tagvane::testing {
namespace {

// Each call to checkContainer checks one level of the widget tree, and the test calls it for every
// page and toolbar it shows. Failures name the controls by describe() so a broken layout can be
// found without a debugger.
class LayoutTest : public MainWindowTest {
protected:
    // Checks the direct child controls of one container.
    void checkContainer(QWidget *container) {
        // where names the container in every failure message of this call.
        const std::string where = container->objectName().toStdString();
        QList<QWidget *> controls;
        for (QObject *o : container->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // Hidden children are skipped because they are not drawn, and windows are skipped
            // because their geometry is in screen coordinates, not in the container's.
            if (w == nullptr || w->isWindow() || w->isHidden())
                continue;
            controls << w;
        }
        // The rectangle is in the container's own coordinates, the same ones a child's geometry()
        // uses, and contains() is true only when the whole child fits inside.
        const QRect inside(QPoint(0, 0), container->size());
        for (QWidget *w : controls) {
            const std::string name = describe(w);
            EXPECT_TRUE(inside.contains(w->geometry())) << name << " leaves " << where;
            checkCaption(w, name);
        }
        // Each unordered pair is compared once (j starts after i), so n visible controls give
        // n(n-1)/2 checks; for example, 4 controls give 6.
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(controls[i]->geometry().intersects(controls[j]->geometry()))
                    << describe(controls[i]) << " overlaps " << describe(controls[j]) << " on " << where;
    }

    // The text is the caption of a label or button and is left empty for other widgets, so the
    // message looks like "name ''".
    static std::string describe(QWidget *w) {
        QString text;
        if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        return (w->objectName() + QStringLiteral(" '") + text + QLatin1Char('\'')).toStdString();
    }

    // Labels with no text are skipped. A push button needs 8 pixels more than its caption's
    // advance; for example, a caption 52 pixels wide needs a width of at least 60. A radio button
    // is measured by its sizeHint, which includes the indicator. Other widget kinds are not
    // checked.
    static void checkCaption(QWidget *w, const std::string &name) {
        const QFontMetrics m(w->font());
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty())
                return;
            EXPECT_LE(m.horizontalAdvance(l->text()), l->width()) << name << " is cut";
            EXPECT_LE(m.height(), l->height()) << name << " is cut";
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            EXPECT_LE(m.horizontalAdvance(b->text()) + 8, b->width()) << name << " is cut";
            EXPECT_LE(m.height(), b->height()) << name << " is cut";
        } else if (auto *r = qobject_cast<QRadioButton *>(w)) {
            EXPECT_LE(r->sizeHint().width(), r->width()) << name << " is cut";
        }
    }

    void shoot(const QString &name) { saveScreenshot(form.get(), name); }
};

TEST_F(LayoutTest, NoControlOverlapsOrIsCutOnAnyPage) {
    makeFiles({QStringLiteral("Abba - Waterloo.mp3"), QStringLiteral("Beatles - Help.mp3"),
               QStringLiteral("Cream - Crossroads.mp3")});
    form->showFolder(musicDir.path());
    // Indices 0 and 2 add the first and third files, so the selection list has rows while the
    // pages are measured.
    addFiles({0, 2});

    checkContainer(form.get());
    checkContainer(find("leftTabs"));
    // Each left tab brings up its own toolbar in the "toolbars" stack, so both are switched to and
    // checked in turn.
    for (TForm1::LeftTab tab : {TForm1::IdTagTab, TForm1::Mp3FileTab}) {
        form->setLeftTab(tab);
        checkContainer(find<QStackedWidget>("toolbars")->currentWidget());
    }

    const std::pair<TForm1::Page, const char *> pages[] = {{TForm1::FileBrowserPage, "page0-file-browser"},
                                                           {TForm1::RenamerPage, "page2-turbo-renamer"},
                                                           {TForm1::AboutPage, "page3-about"}};
    for (const auto &[page, name] : pages) {
        form->showPage(page);
        // The renamer page gets its own button pressed; the file browser and About pages are both
        // shown with ToolButton13 pressed.
        form->pressButton(page == TForm1::RenamerPage ? find<QToolButton>("ToolButton8")
                                                      : find<QToolButton>("ToolButton13"));
        // widget(page) uses the Page enum value as the stack index, so the enum order must match
        // the order of pages in the stack.
        checkContainer(find<QStackedWidget>("pageArea")->widget(page));
        shoot(QString::fromLatin1(name));
    }

    const char *subNames[8] = {
        "audio-description",      "personal-information", "www-pages", "lyrics-texts-comments", "images",
        "copyright-informations", "miscellaneous",        "id3v1.1"};
    form->setLeftTab(TForm1::IdTagTab);
    form->showPage(TForm1::EditorPage);
    checkContainer(find("editorPage"));
    // The buttons are listed in sub-page order, not by number; for example, ToolButton1 is third
    // because it opens sub-page 2, WWW pages.
    QToolButton *const buttons[8] = {find<QToolButton>("ToolButton2"), find<QToolButton>("ToolButton5"),
                                     find<QToolButton>("ToolButton1"), find<QToolButton>("ToolButton4"),
                                     find<QToolButton>("ToolButton3"), find<QToolButton>("ToolButton6"),
                                     find<QToolButton>("ToolButton7"), find<QToolButton>("ToolButton12")};
    for (int i = 0; i < 8; ++i) {
        form->pressButton(buttons[i]);
        // The cast relies on SubPage values 0 to 7 following the same order as subNames and
        // buttons.
        form->showSubPage(static_cast<TForm1::SubPage>(i));
        checkContainer(find<QStackedWidget>("editorPages")->currentWidget());
        // For example, i = 2 gives the file name "page1-editor-2-www-pages".
        shoot(QStringLiteral("page1-editor-%1-%2").arg(i).arg(QString::fromLatin1(subNames[i])));
    }
}

} // namespace
} // namespace tagvane::testing
