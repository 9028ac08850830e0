#pragma once

#include "output/scriptfile.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace quendrix {

// Writes files in worker threads while the caller goes on with the next one, each as writeFile()
// does: beside the target, flushed to the disk, then renamed into place. With several writers the
// files are started in the order they were queued and written side by side (the disk commits
// concurrent flushes together); a file waits for any earlier one to the same path. The results
// come back in the order the files were queued, each with the file it belongs to.
class WriteQueue {
public:
    // What became of one queued file.
    struct Written {
        qint64 ticket = 0; // the file's place in the queue, counted from 0
        QString path;
        FileResult result;
        FileToWrite file;  // the file itself when the result is Exists, so that it can be placed again
    };
    using WriteFunction = std::function<FileResult(const FileToWrite &)>;

    // `write` does the work of one file in a worker thread; at most `writers` files are written
    // at once (at least one).
    explicit WriteQueue(WriteFunction write = writeFile, int writers = 1);
    // Writes every file still queued before it returns.
    ~WriteQueue();
    WriteQueue(const WriteQueue &) = delete;
    WriteQueue &operator=(const WriteQueue &) = delete;

    // Queues `file` and returns its ticket.
    qint64 add(FileToWrite file);
    // The results that are ready, in queue order, up to the first file not yet written.
    QList<Written> takeFinished();
    // Waits until every file queued so far is written and returns the results not taken yet, in
    // queue order.
    QList<Written> finishAll();
    // Starts no more files: every file queued and not yet started is given up, with the result
    // Failed, `reason` and the error code ECANCELED. Files being written finish. Later files are
    // queued and written as before.
    void cancelQueued(const QString &reason);
    // Whether a queued file that is not written yet goes to `path`.
    bool isWriting(const QString &path) const;
    // Files queued whose results have not been taken.
    qsizetype outstanding() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace quendrix
