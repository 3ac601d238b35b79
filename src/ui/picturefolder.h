#pragma once

#include <QString>
#include <QStringList>

namespace tagvane {

class ID3v24;

// Where the reads of this run write a tag's pictures for showing: the run's
// own folder inside "Temp" of the program folder. At the end of the run the
// pictures left in "Temp" itself go, and so do those this run extracted.
class PictureFolder {
public:
    // runFolder: this run's own folder, ending in the separator.
    PictureFolder(const QString &programFolder, const QString &runFolder);

    const QString &path() const { return runFolder_; }
    // Notes the picture files the last full read of `tag` extracted, so the
    // cleanup removes them whatever their type.
    void rememberExtracted(const ID3v24 &tag);
    // Notes one picture file written into the folder by other means.
    void rememberExtracted(const QString &path);
    // Removes the pictures of the shared "Temp" folder (by their names'
    // endings, and those noted) and keeps going past any that will not go.
    void clean();

private:
    QString sharedFolder_;
    QString runFolder_;
    QStringList extracted_;
};

} // namespace tagvane
