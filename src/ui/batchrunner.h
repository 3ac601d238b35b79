#pragma once

#include <QString>

#include <functional>

class QLabel;
class QProgressBar;

namespace tagvane {

class TForm1;

// Runs one step for each row of the selection list, as "Write for all" and
// the Turbo Renamer do: every other command of the window is held off while
// events come through between the files, and a bar with an "n of m" counter
// shows how far it got. At the end the window goes back to the file browser,
// whose line says what was done. A step that throws ends the batch there.
class BatchRunner {
public:
    BatchRunner(TForm1 &form, QProgressBar *progress, QLabel *counter);

    // `step` gets the row's 1-based position; `result` the number of rows.
    void run(const std::function<void(int row)> &step, const std::function<QString(int count)> &result);

private:
    TForm1 &form_;
    QProgressBar *progress_;
    QLabel *counter_;
};

} // namespace tagvane
