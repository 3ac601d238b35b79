/*
 * Drives one batch over the selection list. Each row's step runs inside the window's batch scope,
 * and after it the bar, the "n of m" counter and the form are refreshed before the next row.
 */
#include "ui/batchrunner.h"

#include "ui/tagprog1.h"

#include <QLabel>
#include <QProgressBar>

#include <cmath>

namespace tagvane {

BatchRunner::BatchRunner(TForm1 &form, QProgressBar *progress, QLabel *counter)
    : form_(form), progress_(progress), counter_(counter) {}

void BatchRunner::run(const std::function<void(int row)> &step, const std::function<QString(int count)> &result) {
    const int n = form_.selectionCount();
    if (n > 0) {
        TForm1::BatchScope batch(form_);
        // Each row's share of 100 percent: with 3 rows, row 1 shows lrint(33.33) = 33, row 2 shows
        // 67 and row 3 shows 100.
        const float share = 100.0f / static_cast<float>(n);
        const QString total = QString::number(n);
        for (int row = 1; row <= n; ++row) {
            step(row);
            // The default rounding mode rounds halves to the even neighbour.
            progress_->setValue(static_cast<int>(std::lrint(static_cast<float>(row) * share)));
            counter_->setText(QString::number(row) + QStringLiteral(" of ") + total);
            form_.refreshform();
        }
    }
    // Runs after the batch scope has ended, and also for an empty list, so result(0) still reaches
    // showBatchEnd.
    form_.showBatchEnd(result(n));
}

} // namespace tagvane
