// One worker thread that writes the queued files in turn; the caller takes the results in order.

#include "output/writequeue.h"

#include <QDir>
#include <QFileInfo>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quendrix {

namespace {
// The same text for every spelling of a path; letter case is ignored as well, since some file
// systems do, so that a question about a file never misses one still on its way.
QString pathKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toCaseFolded();
}
} // namespace

struct WriteQueue::State {
    WriteFunction write;
    mutable std::mutex mutex;
    std::condition_variable wake;     // the worker: a file was queued, or the queue ends
    std::condition_variable finished; // the caller: a file was written
    std::deque<std::pair<qint64, FileToWrite>> queued; // not yet started, in order
    QString current;                                    // the path being written, if any
    bool busy = false;
    QList<Written> done; // written, results not yet taken, in order
    qint64 nextTicket = 0;
    bool stopping = false;
    std::thread worker;

    void run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stopping || !queued.empty(); });
            if (queued.empty())
                return;
            auto [ticket, file] = std::move(queued.front());
            queued.pop_front();
            current = file.path;
            busy = true;
            lock.unlock();
            Written w{ticket, file.path, write(file)};
            file = {};
            lock.lock();
            busy = false;
            current.clear();
            done.append(std::move(w));
            finished.notify_all();
        }
    }
};

WriteQueue::WriteQueue(WriteFunction write) : d(std::make_unique<State>())
{
    d->write = std::move(write);
}

WriteQueue::~WriteQueue()
{
    {
        const std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->wake.notify_one();
    if (d->worker.joinable())
        d->worker.join();
}

qint64 WriteQueue::add(FileToWrite file)
{
    qint64 ticket = 0;
    {
        const std::lock_guard lock(d->mutex);
        ticket = d->nextTicket++;
        d->queued.emplace_back(ticket, std::move(file));
        // The thread starts with the first file, so that a queue never used costs nothing.
        if (!d->worker.joinable())
            d->worker = std::thread([state = d.get()] { state->run(); });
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
    d->finished.wait(lock, [&] { return d->queued.empty() && !d->busy; });
    return std::exchange(d->done, {});
}

bool WriteQueue::isWriting(const QString &path) const
{
    const QString key = pathKey(path);
    const std::lock_guard lock(d->mutex);
    if (d->busy && pathKey(d->current) == key)
        return true;
    for (const auto &[ticket, file] : d->queued)
        if (pathKey(file.path) == key)
            return true;
    return false;
}

qsizetype WriteQueue::outstanding() const
{
    const std::lock_guard lock(d->mutex);
    return qsizetype(d->queued.size()) + (d->busy ? 1 : 0) + d->done.size();
}

} // namespace quendrix
