// Worker threads that write the queued files, each file started in queue order; the caller takes
// the results in order.

#include "output/writequeue.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace quendrix {

namespace {
struct Queued {
    qint64 ticket = 0;
    FileToWrite file;
    QString key;
};
} // namespace

struct WriteQueue::State {
    WriteFunction write;
    int writers = 1;
    mutable std::mutex mutex;
    std::condition_variable wake;     // the workers: a file was queued or written, or the queue ends
    std::condition_variable finished; // the caller: a file was written
    std::deque<Queued> queued;        // not yet started, in order
    QHash<QString, int> unwritten;    // the keys of the files queued or being written, with their count
    QHash<QString, int> writing;      // the keys of the files being written, with their count
    int busy = 0;                     // files being written
    int idle = 0;                     // workers waiting for a file
    std::map<qint64, Written> early;  // written while a file before them is still on its way
    qint64 nextResult = 0;            // the ticket whose result goes into `done` next
    QList<Written> done;              // written, results not yet taken, in order
    qint64 nextTicket = 0;
    bool stopping = false;
    std::vector<std::thread> workers;

    static void release(QHash<QString, int> &keys, const QString &key)
    {
        const auto it = keys.find(key);
        if (it != keys.end() && --it.value() == 0)
            keys.erase(it);
    }

    // Whether the first queued file may start: no earlier file to the same path is still being
    // written, so that the later one is the one that stays.
    bool frontMayStart() const { return !queued.empty() && !writing.contains(queued.front().key); }

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            ++idle;
            wake.wait(lock, [&] { return frontMayStart() || (stopping && queued.empty()); });
            --idle;
            if (queued.empty())
                return;
            Queued next = std::move(queued.front());
            queued.pop_front();
            if (frontMayStart())
                wake.notify_one();
            ++writing[next.key];
            ++busy;
            lock.unlock();
            Written w{next.ticket, next.file.path, write(next.file), {}};
            if (w.result.status == FileStatus::Exists)
                w.file = std::move(next.file);
            next.file = {};
            lock.lock();
            --busy;
            release(writing, next.key);
            release(unwritten, next.key);
            finish(std::move(w));
            finished.notify_all();
            // A file to the same path may have been waiting for this one.
            if (!queued.empty())
                wake.notify_all();
        }
    }

    // Puts the result `w` in its place; the caller holds the lock.
    void finish(Written w)
    {
        if (w.ticket != nextResult) {
            early.emplace(w.ticket, std::move(w));
            return;
        }
        done.append(std::move(w));
        ++nextResult;
        for (auto it = early.begin(); it != early.end() && it->first == nextResult; it = early.erase(it)) {
            done.append(std::move(it->second));
            ++nextResult;
        }
    }
};

WriteQueue::WriteQueue(WriteFunction write, int writers) : d(std::make_unique<State>())
{
    d->write = std::move(write);
    d->writers = std::max(writers, 1);
}

WriteQueue::~WriteQueue()
{
    {
        const std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_all();
    for (std::thread &worker : d->workers)
        worker.join();
}

qint64 WriteQueue::add(FileToWrite file)
{
    QString key = pathKey(file.path);
    qint64 ticket = 0;
    {
        const std::lock_guard lock(d->mutex);
        ticket = d->nextTicket++;
        ++d->unwritten[key];
        d->queued.push_back({ticket, std::move(file), std::move(key)});
        // Workers start as files come and none is free, so that a queue never used costs nothing.
        if (qsizetype(d->idle) < qsizetype(d->queued.size()) && int(d->workers.size()) < d->writers)
            d->workers.emplace_back([state = d.get()] { state->run(); });
    }
    d->wake.notify_one();
    return ticket;
}

QList<WriteQueue::Written> WriteQueue::takeFinished()
{
    const std::lock_guard lock(d->mutex);
    return std::exchange(d->done, {});
}

QList<WriteQueue::Written> WriteQueue::finishAll()
{
    std::unique_lock lock(d->mutex);
    d->finished.wait(lock, [&] { return d->queued.empty() && d->busy == 0; });
    return std::exchange(d->done, {});
}

void WriteQueue::cancelQueued(const QString &reason)
{
    {
        const std::lock_guard lock(d->mutex);
        while (!d->queued.empty()) {
            Queued q = std::move(d->queued.front());
            d->queued.pop_front();
            State::release(d->unwritten, q.key);
            d->finish({q.ticket, q.file.path, {FileStatus::Failed, reason, ECANCELED}, {}});
        }
    }
    d->finished.notify_all();
}

bool WriteQueue::isWriting(const QString &path) const
{
    const QString key = pathKey(path);
    const std::lock_guard lock(d->mutex);
    return d->unwritten.contains(key);
}

qsizetype WriteQueue::outstanding() const
{
    const std::lock_guard lock(d->mutex);
    return qsizetype(d->queued.size()) + d->busy + d->done.size() + qsizetype(d->early.size());
}

} // namespace quendrix
