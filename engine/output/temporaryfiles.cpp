// The record of hidden files on their way, and their removal when the process is interrupted.

#include "output/temporaryfiles.h"

#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#else
#include <cstdio>
#endif

namespace quendrix::temporaryFiles {

namespace {

// The paths being written, all under one mutex. `ending` is set by removeAll and never cleared, so
// from then on create and add refuse.
struct Record {
    std::mutex mutex;
    std::set<QByteArray> paths;
    bool ending = false;
};

Record &record()
{
    // Never destroyed: threads that outlive main() may still forget their files.
    static Record *r = new Record;
    return *r;
}

// A failed removal is ignored; the path is the system-encoded one that was recorded.
void removePath(const QByteArray &path)
{
#if defined(Q_OS_UNIX)
    ::unlink(path.constData());
#else
    std::remove(path.constData());
#endif
}

#if defined(Q_OS_UNIX)
// The handler writes the signal number into [1], and the waiting thread reads it from [0].
int wakePipe[2] = {-1, -1};

extern "C" void onInterrupt(int signal)
{
    // Only write() is called here, and errno is restored so the interrupted code sees its own
    // value. SIGINT, SIGTERM and SIGHUP each fit in one byte.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(wakePipe[1], &byte, 1);
    errno = saved;
}

void waitForInterrupt()
{
    unsigned char byte = 0;
    for (;;) {
        // A byte ends the process through endBySignal, which does not return. A read interrupted
        // by a signal is retried; end of file or any other error ends the thread.
        const ssize_t n = ::read(wakePipe[0], &byte, 1);
        if (n == 1)
            endBySignal(byte);
        if (n < 0 && errno == EINTR)
            continue;
        return;
    }
}
#endif

} // namespace

int create(const QByteArray &path, const std::function<int()> &make)
{
    Record &r = record();
    const std::lock_guard lock(r.mutex);
    if (r.ending)
        return -1;
    // make runs under the lock, so removeAll cannot run between making the file and recording it.
    // A negative handle records nothing.
    const int handle = make();
    if (handle >= 0)
        r.paths.insert(path);
    return handle;
}

bool add(const QByteArray &path)
{
    Record &r = record();
    const std::lock_guard lock(r.mutex);
    if (r.ending)
        return false;
    r.paths.insert(path);
    return true;
}

void forget(const QByteArray &path)
{
    Record &r = record();
    const std::lock_guard lock(r.mutex);
    r.paths.erase(path);
}

void removeAll()
{
    Record &r = record();
    const std::lock_guard lock(r.mutex);
    // Setting `ending` under the same lock means no file can be created after this sweep and
    // outlast it.
    r.ending = true;
    for (const QByteArray &path : r.paths)
        removePath(path);
    r.paths.clear();
}

void removeOnInterrupt()
{
#if defined(Q_OS_UNIX)
    static std::once_flag once;
    std::call_once(once, [] {
        // If the pipe cannot be made, no handler is installed and the signals keep their earlier
        // actions. The reading thread starts before any handler is set.
        if (::pipe(wakePipe) != 0)
            return;
        std::thread(waitForInterrupt).detach();
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
            // A signal ignored when the process started (nohup, a shell's background job) stays
            // ignored.
            struct sigaction before {};
            if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
                continue;
            ::sigaction(s, &action, nullptr);
        }
    });
#endif
}

void endBySignal(int signal)
{
    removeAll();
    // The default action comes back first, so the signal sent again ends the process instead of
    // reaching onInterrupt.
    std::signal(signal, SIG_DFL);
#if defined(Q_OS_UNIX)
    // The signal may be blocked in this thread; the process as a whole takes it.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::kill(::getpid(), signal);
    // kill sends the signal to the process and raise sends it to this thread. If neither ends it,
    // _exit gives the shell's code: SIGINT (2) gives 130.
    std::raise(signal);
    ::_exit(128 + signal);
#else
    std::raise(signal);
    std::_Exit(128 + signal);
#endif
}

} // namespace quendrix::temporaryFiles
