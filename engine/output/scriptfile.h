#pragma once

#include <QByteArray>
#include <QString>

namespace quendrix {

class OutputFormat;

// How writing one file ended.
enum class FileStatus {
    Written,   // the file is complete, flushed to the disk and in place
    Failed,    // the system refused a step (see `error` and `errorCode`); nothing was replaced
    Exists,    // a file that must not replace another found one at its name; nothing was replaced
    NotAFile,  // a symbolic link, folder or other non-file stands at the name; nothing was written
    BadName,   // the name is empty, "." or "..", holds a "/" or is too long for a file name
};

// What writing a file did: Written, or the kind of failure with the system's description of it.
struct FileResult {
    FileStatus status = FileStatus::Written;
    QString error;     // the system's reason ("No space left on device"), or what stands in the way
    int errorCode = 0; // the errno value behind `error`, when the system gave one

    bool ok() const { return status == FileStatus::Written; }
};

// How a file meets what is at its name already.
enum class Placement {
    // A path the user chose (Save As, an output file): a symbolic link is followed, an existing
    // file replaced.
    UserPath,
    // A name inside an export folder: an existing file is replaced; a symbolic link is refused
    // and never followed, and nothing is written outside the folder.
    ReplaceInFolder,
    // A name inside an export folder that must not replace anything: if a file of that name is
    // there by the time the new one is complete, the result is Exists and nothing is replaced.
    NewInFolder,
};

// A file as it goes to disk: its bytes, and the classic type and creator codes to record where
// the platform keeps them (nullptr for none).
struct FileToWrite {
    QString path;
    QByteArray bytes;
    const char *typeCode = nullptr;
    const char *creatorCode = nullptr;
    Placement placement = Placement::UserPath;
};

// The on-disk form of a script of `format`: the byte-order mark if the format has one, then the
// script as UTF-8 with the format's line ends.
QByteArray scriptFileBytes(const OutputFormat &format, const QString &script);

// `script` of `format` as the file to write at `path`.
FileToWrite scriptFile(const QString &path, const OutputFormat &format, const QString &script,
                       Placement placement = Placement::UserPath);

// Writes `file` so that no one ever finds a part of it: the bytes go into a new hidden file beside
// the target, are flushed to the disk, and only then is that file renamed to the target, as its
// placement allows. On failure (the folder, a full disk, the flush) nothing is left behind and an
// existing file stays as it was. Records the type and creator codes afterwards.
FileResult writeFile(const FileToWrite &file);

// Writes `script` to `path` in the on-disk form of `format`, as writeFile() does.
FileResult saveScriptFile(const QString &path, const OutputFormat &format, const QString &script);

// The path of `name` in `folder` ("" and "/" ends taken care of).
QString pathInFolder(const QString &folder, const QString &name);

// The same text for every spelling of a path (relative, with "." or ".."), letter case ignored as
// some file systems ignore it, so that two names of one file are never taken for two files.
QString pathKey(const QString &path);

// The name of the hidden file that stands beside `name` while it is written, without its random
// ending: ".NAME.quendrix-". Such a file left behind by a killed process is never taken for a script.
QString temporaryPrefix(const QString &name);

} // namespace quendrix
