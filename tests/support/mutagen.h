#pragma once

// Mutagen, a second tag library beside TagLib, reads back what the program
// wrote and makes files as another program would (mutagen_tool.py beside this
// file, run by Debian's python3, which CMake finds and passes in).

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace tagtest::mutagen {

// One frame as mutagen reads it; fields the frame lacks stay empty or -1.
struct Frame {
    QString id;
    int encoding = -1;
    QStringList text;
    QString desc, lang, url, owner, mime;
    int type = -1;
    QByteArray data;
};

struct Tag {
    int version = 0; // the N of 2.N.0; 0 when the file has no ID3v2 tag
    QList<Frame> frames;

    // The frames of one ID, in the order mutagen lists them.
    QList<Frame> all(const QString &id) const {
        QList<Frame> out;
        for (const Frame &f : frames)
            if (f.id == id)
                out << f;
        return out;
    }
    // The one frame of that ID, or none when there is none or more than one.
    std::optional<Frame> one(const QString &id) const {
        const QList<Frame> found = all(id);
        return found.size() == 1 ? std::optional<Frame>(found.front()) : std::nullopt;
    }
};

// Runs the tool with `input` on its standard input and gives its standard
// output; a failed run fails the test that asked.
inline QByteArray runTool(const QString &verb, const QString &path, const QByteArray &input = {}) {
    QProcess p;
    p.start(QStringLiteral(TAGVANE_MUTAGEN_PYTHON), {QStringLiteral(TAGVANE_MUTAGEN_TOOL), verb, path});
    if (!p.waitForStarted()) {
        ADD_FAILURE() << "cannot start " << TAGVANE_MUTAGEN_PYTHON;
        return {};
    }
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "mutagen " << verb.toStdString() << " " << path.toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

// The file's ID3v2 tag as mutagen reads it.
inline Tag read(const QString &path) {
    const QJsonObject root = QJsonDocument::fromJson(runTool(QStringLiteral("dump"), path)).object();
    Tag tag;
    const QJsonArray version = root.value(QStringLiteral("version")).toArray();
    tag.version = version.size() == 3 ? version.at(1).toInt() : 0;
    for (const QJsonValue &v : root.value(QStringLiteral("frames")).toArray()) {
        const QJsonObject o = v.toObject();
        Frame f;
        f.id = o.value(QStringLiteral("id")).toString();
        f.encoding = o.value(QStringLiteral("encoding")).toInt(-1);
        for (const QJsonValue &t : o.value(QStringLiteral("text")).toArray())
            f.text << t.toString();
        f.desc = o.value(QStringLiteral("desc")).toString();
        f.lang = o.value(QStringLiteral("lang")).toString();
        f.url = o.value(QStringLiteral("url")).toString();
        f.owner = o.value(QStringLiteral("owner")).toString();
        f.mime = o.value(QStringLiteral("mime")).toString();
        f.type = o.value(QStringLiteral("type")).toInt(-1);
        f.data = QByteArray::fromHex(o.value(QStringLiteral("data")).toString().toLatin1());
        tag.frames << f;
    }
    return tag;
}

// Writes `frames` (objects of the form mutagen_tool.py takes) as the file's
// ID3v2 tag, in version 2.`version`, in front of what the file holds.
inline void make(const QString &path, const QJsonArray &frames, int version = 4) {
    const QJsonObject request{{QStringLiteral("version"), version}, {QStringLiteral("frames"), frames}};
    runTool(QStringLiteral("make"), path, QJsonDocument(request).toJson(QJsonDocument::Compact));
}

} // namespace tagtest::mutagen
