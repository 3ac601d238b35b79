/*
 * Answers UiPlatform requests from queued answers instead of dialogs, and records every request in
 * calls in the order it arrives. message() takes answers from messageAnswers; the three file
 * dialogs take theirs from fileAnswers through fileDialog; shellOpen returns shellResult. When a
 * queue is empty, message() returns the request's default button and the file dialogs return no
 * file. callsOf and lastMessage read the record back.
 */
#include "ui/uiplatform.h"

namespace tagvane {

// Returns copies of the matching calls, in the order they were made.
std::vector<ScriptedPlatform::Call> ScriptedPlatform::callsOf(const QString &kind) const {
    std::vector<Call> out;
    for (const auto &c : calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// Searches from the end, so it returns the newest message call, or null when there is none.
const ScriptedPlatform::Call *ScriptedPlatform::lastMessage() const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->kind == QStringLiteral("message"))
            return &*it;
    return nullptr;
}

UiPlatform::Button ScriptedPlatform::message(const MessageRequest &request) {
    Call c;
    c.kind = QStringLiteral("message");
    c.message = request;
    calls.push_back(c);
    // With nothing queued, the box answers as if its default button had been pressed.
    if (messageAnswers.empty())
        return request.defaultButton;
    Button b = messageAnswers.front();
    messageAnswers.pop_front();
    return b;
}

std::optional<QString> ScriptedPlatform::fileDialog(const QString &kind, const FileRequest &request) {
    Call c;
    c.kind = kind;
    c.file = request;
    calls.push_back(c);
    if (fileAnswers.empty())
        return std::nullopt;
    // A queued nullopt is used up and reads as a cancel, the same result as an empty queue.
    const bool chosen = fileAnswers.front().has_value();
    const QString path = chosen ? *fileAnswers.front() : QString();
    fileAnswers.pop_front();
    if (!chosen)
        return std::nullopt;
    return path;
}

std::optional<QString> ScriptedPlatform::openFile(const FileRequest &request) {
    return fileDialog(QStringLiteral("openFile"), request);
}
std::optional<QString> ScriptedPlatform::saveFile(const FileRequest &request) {
    return fileDialog(QStringLiteral("saveFile"), request);
}
std::optional<QString> ScriptedPlatform::openPicture(const FileRequest &request) {
    return fileDialog(QStringLiteral("openPicture"), request);
}

bool ScriptedPlatform::shellOpen(const QString &target, const QString &workingFolder) {
    Call c;
    c.kind = QStringLiteral("shellOpen");
    c.target = target;
    c.workingFolder = workingFolder;
    calls.push_back(c);
    return shellResult;
}

void ScriptedPlatform::setClipboardImage(const QImage &image) {
    Call c;
    c.kind = QStringLiteral("clipboard");
    calls.push_back(c);
    clipboard = image;
    clipboardSet = true;
}

void ScriptedPlatform::setBusy(bool busy) {
    Call c;
    c.kind = QStringLiteral("busy");
    c.busy = busy;
    calls.push_back(c);
    // busyDepth goes up by one for true and down by one for false, so a balanced run ends at zero.
    busyDepth += busy ? 1 : -1;
}

void ScriptedPlatform::processEvents() {
    Call c;
    c.kind = QStringLiteral("events");
    calls.push_back(c);
    // The hook lets a test act in the middle of a batch, at the point where events would run.
    if (onProcessEvents)
        onProcessEvents();
}

void ScriptedPlatform::beep() {
    Call c;
    c.kind = QStringLiteral("beep");
    calls.push_back(c);
}

} // namespace tagvane
