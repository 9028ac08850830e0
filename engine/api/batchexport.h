// The export of a batch of scripts, with each file written and flushed to disk in worker threads,
// a few files at once, while the caller builds the next script.
#pragma once

#include "api/api.h"
#include "output/writequeue.h"

#include <QHash>

#include <functional>

namespace quendrix {

// Exports scripts one after another into a folder, as exportScript() does for each: the same
// names, questions, messages and results. The questions are asked on the caller's thread before
// a file is queued, and every result (a failure alerted first) is handed back on that thread in
// the order of the scripts; before anything is asked or shown about one script, every script
// before it has been reported.
//
// One BatchExport is one run: a file it has written is never replaced or skipped by a later
// script of the same run (two streams that give one file name), across finish() calls and
// folders. Such a script is asked about with Questions::askSameRunCollision, which never offers
// Replace; a front end without dialogs refuses it, and it fails with a message that names both
// streams. Names that differ only in letter case count as the same, as they do on the file
// systems of macOS and Windows.
class BatchExport {
public:
    // How a script's file is named and what it is called in messages.
    struct Naming {
        QString fileName; // the file's name in the folder; empty: the script's export file name
        QString source;   // the stream, for messages; empty: "TRACK / NR (LANGUAGE)" of the script
    };

    // `written` hears of every result as it is known, in order; `write` does the work of one file
    // in a worker thread.
    BatchExport(QString folder, Questions &questions,
                std::function<void(const SaveResult &)> written = {}, WriteQueue::WriteFunction write = writeFile);
    ~BatchExport();
    BatchExport(const BatchExport &) = delete;
    BatchExport &operator=(const BatchExport &) = delete;

    // The folder of the scripts added from now on.
    void setFolder(QString folder) { folder_ = std::move(folder); }

    // Decides where `script` goes and queues its file. Once the batch has stopped, the script is
    // recorded as not written, without a word.
    void add(const BuiltScript &script, const Naming &naming = {});

    // Starts no other file: files being written finish, files queued and scripts added later are
    // recorded as Failed with `reason` and the error code ECANCELED, and are not alerted one by one.
    // A batch also stops by itself after the first file that failed because the folder can take
    // no file at all (folderRefusesFiles(): a full disk, a read-only file system, ...); later
    // failures of the same kind are not alerted either.
    void stop(const QString &reason = QString());
    bool stopped() const { return stopped_; }
    // The failure that stopped the batch by itself, if it did.
    const SaveResult &stoppedBy() const { return stoppedBy_; }
    // The failures since the batch stopped that were not alerted one by one (files given up, and
    // files that failed as the one that stopped it did), over the whole run.
    int untoldFailures() const { return untold_; }

    // Waits until every file is written and returns the report of every script added since the
    // last finish(), in order.
    CommandReport finish();

private:
    struct Pending {
        bool waiting = false; // its file is still being written
        qint64 serial = 0;    // the script's place in the run
        QString key;          // the path as claims are kept
    };
    struct Claim {
        QString source;
        qint64 serial = 0;
    };

    // Takes in the results of written files and hands on every result that is complete.
    void deliver(const QList<WriteQueue::Written> &written);
    // A file whose name was taken by another one just before it was placed: asked about now.
    void placeAgain(SaveResult &result, FileToWrite file);
    void record(const BuiltScript &script, const SaveResult &result, const QString &key = QString());
    void queue(const BuiltScript &script, const ExportTarget &target, const QString &source);

    QString folder_;
    Questions &questions_;
    std::function<void(const SaveResult &)> heard_;
    WriteQueue::WriteFunction write_;
    WriteQueue queue_;
    CommandReport report_;
    QList<Pending> pending_;            // per result of the report
    QHash<qint64, qsizetype> slots_;    // per queued file since the last finish(), by ticket: its result
    QHash<qsizetype, FileToWrite> raced_; // results whose file met a new file at its name
    QHash<QString, Claim> claims_;      // the files of this run, written or on their way
    qint64 serial_ = 0;
    qsizetype reported_ = 0;            // results handed on so far
    bool stopped_ = false;
    int untold_ = 0;
    QString stopReason_;
    SaveResult stoppedBy_;
};

} // namespace quendrix
