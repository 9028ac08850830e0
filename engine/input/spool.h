// A description that arrives through a pipe, a FIFO or standard input, copied into a hidden
// temporary file as it is read, so that both readers can take it from a file of known size and
// memory holds no more of it than a few pieces.
#pragma once

#include <QIODevice>
#include <QString>

namespace quendrix {

class SpooledFile {
public:
    // Reads `in` to its end into a new file in the system's temporary folder.
    explicit SpooledFile(QIODevice &in);
    // Removes the file.
    ~SpooledFile();
    SpooledFile(const SpooledFile &) = delete;
    SpooledFile &operator=(const SpooledFile &) = delete;

    bool ok() const { return error_.isEmpty(); }
    // The copy, complete, when ok().
    const QString &path() const { return path_; }
    // The system's reason why reading or copying failed.
    const QString &error() const { return error_; }

private:
    QString path_;
    QString error_;
};

} // namespace quendrix
