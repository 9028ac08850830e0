#pragma once

#include <QByteArray>
#include <QString>

namespace quendrix {

class OutputFormat;

// What writing a file did: `ok`, or a description of the failure.
struct FileResult {
    bool ok = true;
    QString error;
};

// The on-disk form of a script of `format`: the byte-order mark if the format has one, then the
// script as UTF-8 with the format's line ends.
QByteArray scriptFileBytes(const OutputFormat &format, const QString &script);

// Writes `script` to `path` in the on-disk form of `format`, atomically: on failure an existing
// file stays as it was. The system moves it to the disk in its own time. Sets the format's type
// and creator codes where the platform keeps them.
FileResult saveScriptFile(const QString &path, const OutputFormat &format, const QString &script);

} // namespace quendrix
