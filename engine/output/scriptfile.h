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

// A file as it goes to disk: its bytes, and the classic type and creator codes to record where
// the platform keeps them (nullptr for none).
struct FileToWrite {
    QString path;
    QByteArray bytes;
    const char *typeCode = nullptr;
    const char *creatorCode = nullptr;
};

// The on-disk form of a script of `format`: the byte-order mark if the format has one, then the
// script as UTF-8 with the format's line ends.
QByteArray scriptFileBytes(const OutputFormat &format, const QString &script);

// `script` of `format` as the file to write at `path`.
FileToWrite scriptFile(const QString &path, const OutputFormat &format, const QString &script);

// Writes `file` so that no one ever finds a part of it: the bytes go into a new file beside the
// target, are flushed to the disk, and only then is that file renamed over the target. On failure
// (the folder, a full disk, the flush) nothing is left behind and an existing file stays as it was.
// Records the type and creator codes afterwards.
FileResult writeFile(const FileToWrite &file);

// Writes `script` to `path` in the on-disk form of `format`, as writeFile() does.
FileResult saveScriptFile(const QString &path, const OutputFormat &format, const QString &script);

} // namespace quendrix
