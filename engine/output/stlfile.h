#pragma once

#include <QByteArray>
#include <QString>

namespace quendrix {

// What writing a file did: `ok`, or a description of the failure.
struct FileResult {
    bool ok = true;
    QString error;
};

// The on-disk form of a script: the UTF-8 byte-order mark, then the script as UTF-8.
QByteArray stlFileBytes(const QString &script);

// Writes `script` to `path` in its on-disk form, atomically: on failure an existing file stays
// as it was. The system moves it to the disk in its own time. Sets the type and creator codes
// where the platform keeps them.
FileResult saveStlFile(const QString &path, const QString &script);

// The export file name of a disc, track and stream number: blanks removed from the names,
// "-Trk", "-Str", ".stl"; characters the file system forbids in a name become "_".
QString exportFileName(const QString &disc, const QString &track, const QString &streamNr);

// The same name as the user sees it (window titles): blanks removed, nothing else changed.
QString shortName(const QString &disc, const QString &track, const QString &streamNr);

} // namespace quendrix
