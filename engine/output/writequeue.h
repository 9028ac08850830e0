#pragma once

#include "output/scriptfile.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace quendrix {

// Writes files one after another in a worker thread while the caller goes on with the next one,
// each as writeFile() does: beside the target, flushed to the disk, then renamed into place. The
// results come back in the order the files were queued, each with the file it belongs to.
class WriteQueue {
public:
    // What became of one queued file.
    struct Written {
        qint64 ticket = 0; // the file's place in the queue, counted from 0
        QString path;
        FileResult result;
    };
    using WriteFunction = std::function<FileResult(const FileToWrite &)>;

    // `write` does the work of one file in the worker thread.
    explicit WriteQueue(WriteFunction write = writeFile);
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
    // Whether a queued file that is not written yet goes to `path`.
    bool isWriting(const QString &path) const;
    // Files queued whose results have not been taken.
    qsizetype outstanding() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace quendrix
