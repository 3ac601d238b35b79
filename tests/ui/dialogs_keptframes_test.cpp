// The list of the frames the editor shows nowhere else: long rows stay
// readable, wrapped on as many lines as their column's width needs.

#include "ui/keptframesdialog.h"

#include <QHeaderView>
#include <QImage>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tagvane;
using namespace std::string_literals;

namespace {

const QString LongOwner = QStringLiteral("http://www.example.com/some/long/owner/id/that/goes/on/and/on");

class KeptFramesList : public ::testing::Test {
protected:
    void SetUp() override {
        // A play counter (short) and a private frame whose owner is a long address.
        dialog.setFrames({describeFrame(KeptFrame{"PCNT", 0, 0, "\0\0\0\x2a"s}),
                          describeFrame(KeptFrame{"PRIV", 0, 0, LongOwner.toStdString() + "\0\x01\x02\x03"s})});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    QTreeWidgetItem *row(int i) const { return dialog.list->topLevelItem(i); }
    int height(int i) const { return dialog.list->visualItemRect(row(i)).height(); }

    // Whether any pixel of the area differs clearly from the list's background.
    bool inked(const QRect &area) const {
        const QImage image = dialog.list->viewport()->grab(area).toImage();
        const QColor base = dialog.list->palette().color(QPalette::Base);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.lightness() - base.lightness()) > 80)
                    return true;
            }
        return false;
    }

    KeptFramesDialog dialog;
};

TEST_F(KeptFramesList, ALongOwnerIsShownWholeOnSeveralLines) {
    ASSERT_EQ(dialog.list->topLevelItemCount(), 2);
    const QString what = QStringLiteral("Private data (owner ") + LongOwner + QStringLiteral(")");
    EXPECT_EQ(row(1)->text(1), what);
    EXPECT_EQ(row(1)->toolTip(1), what);
    EXPECT_EQ(row(1)->toolTip(2), QStringLiteral("3 bytes"));

    // The row holds as many lines as the text needs at its column's width.
    const QFontMetrics fm(dialog.list->font());
    const int width = dialog.list->columnWidth(1);
    ASSERT_GT(fm.horizontalAdvance(what), width); // so it cannot fit on one line
    const int lines = int(std::ceil(double(fm.horizontalAdvance(what)) / width));
    EXPECT_GE(height(1), lines * fm.height());
    EXPECT_GT(height(1), height(0));
    // The last of those lines is drawn: there is text in the row's lowest line.
    const QRect cell = dialog.list->visualRect(dialog.list->model()->index(1, 1));
    EXPECT_TRUE(inked(QRect(cell.left(), cell.bottom() - fm.height(), cell.width(), fm.height())));
    // Short rows stay one line high.
    EXPECT_LT(height(0), 2 * fm.height());
}

TEST_F(KeptFramesList, RowsFollowTheWidthOfTheirColumn) {
    const int before = height(1);
    dialog.list->header()->resizeSection(1, 120);
    QCoreApplication::processEvents();
    const int narrow = height(1);
    EXPECT_GT(narrow, before);
    dialog.list->header()->resizeSection(1, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(height(1), height(0)); // all on one line now
}

} // namespace
