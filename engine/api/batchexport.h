// The export of a batch of scripts into one folder, with each file written and flushed to disk in
// worker threads, a few files at once, while the caller builds the next script.
#pragma once

#include "api/api.h"
#include "output/writequeue.h"

#include <functional>

namespace quendrix {

// Exports scripts one after another into `folder`, as exportScript() does for each: the same
// names, questions, messages and results. The questions are asked on the caller's thread before
// a file is queued, and every result (a failure alerted first) is handed back on that thread in
// the order of the scripts; before anything is asked or shown about one script, every script
// before it has been reported.
class BatchExport {
public:
    // `written` hears of every result as it is known, in order; `write` does the work of one file
    // in a worker thread.
    BatchExport(QString folder, Questions &questions,
                std::function<void(const SaveResult &)> written = {}, WriteQueue::WriteFunction write = writeFile);
    ~BatchExport();
    BatchExport(const BatchExport &) = delete;
    BatchExport &operator=(const BatchExport &) = delete;

    // Decides where `script` goes and queues its file.
    void add(const BuiltScript &script);
    // Waits until every file is written and returns the report of every script added since the
    // last finish(), in order.
    CommandReport finish();

private:
    // Takes in the results of written files and hands on every result that is complete.
    void deliver(const QList<WriteQueue::Written> &written);

    QString folder_;
    Questions &questions_;
    std::function<void(const SaveResult &)> heard_;
    WriteQueue queue_;
    CommandReport report_;
    QList<bool> waiting_;     // per result: its file is still being written
    QList<qsizetype> slots_;  // per queued file since the last finish(), by ticket: its result
    qint64 firstTicket_ = 0;  // the ticket of the first of them
    qsizetype reported_ = 0;  // results handed on so far
};

} // namespace quendrix
