// Reading ahead: a ring of buffers shared by the reading thread and the caller under one lock.

#include "input/readahead.h"

#include <QFile>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace quendrix {

struct ReadAhead::State {
    QFile file; // used only by the thread once it runs
    bool open = false;
    qint64 size = 0;
    std::size_t pieceSize = 0;
    std::vector<std::unique_ptr<char[]>> buffers;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<int> free;                      // buffers the thread may fill
    std::deque<std::pair<int, qint64>> filled; // buffer and bytes read: 0 at the end, -1 on failure
    bool stopping = false;
    int held = -1;            // the buffer of the piece the caller holds
    Status last = Status::Piece; // End or Failed once the caller has been told so
    std::thread worker;

    void run()
    {
        for (;;) {
            int buffer = -1;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stopping || !free.empty(); });
                if (stopping)
                    return;
                buffer = free.front();
                free.pop_front();
            }
            const qint64 got = file.read(buffers[std::size_t(buffer)].get(), qint64(pieceSize));
            {
                const std::lock_guard lock(mutex);
                filled.emplace_back(buffer, got);
            }
            changed.notify_all();
            if (got <= 0)
                return;
        }
    }
};

ReadAhead::ReadAhead(const QString &path, std::size_t pieceSize, int depth) : d(std::make_unique<State>())
{
    d->file.setFileName(path);
    if (pieceSize == 0 || depth < 1 || !d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        d->last = Status::Failed;
        return;
    }
    d->open = true;
    d->size = d->file.size();
    d->pieceSize = pieceSize;
    for (int i = 0; i < depth; ++i) {
        d->buffers.push_back(std::make_unique<char[]>(pieceSize));
        d->free.push_back(i);
    }
    d->worker = std::thread([state = d.get()] { state->run(); });
}

ReadAhead::~ReadAhead()
{
    {
        const std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    if (d->worker.joinable())
        d->worker.join();
}

bool ReadAhead::isOpen() const
{
    return d->open;
}

qint64 ReadAhead::size() const
{
    return d->size;
}

ReadAhead::Status ReadAhead::next(Piece &piece)
{
    piece = {};
    if (d->last != Status::Piece)
        return d->last;
    std::unique_lock lock(d->mutex);
    if (d->held >= 0) {
        d->free.push_back(std::exchange(d->held, -1));
        d->changed.notify_all();
    }
    d->changed.wait(lock, [&] { return !d->filled.empty(); });
    const auto [buffer, got] = d->filled.front();
    d->filled.pop_front();
    if (got <= 0) {
        d->last = got == 0 ? Status::End : Status::Failed;
        return d->last;
    }
    d->held = buffer;
    piece = {d->buffers[std::size_t(buffer)].get(), std::size_t(got)};
    return Status::Piece;
}

} // namespace quendrix
