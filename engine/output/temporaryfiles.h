// The hidden files this process is writing, so that a run that is interrupted leaves none of them
// behind.
#pragma once

#include <QByteArray>

#include <functional>

namespace quendrix::temporaryFiles {

// Runs `create`, which makes the file at `path` (its system encoding) and returns its handle or -1,
// and records the file while that happens, so that no interruption falls between the two. Returns
// -1 without calling `create` once the process is ending.
int create(const QByteArray &path, const std::function<int()> &create);
// Records a file made some other way; false once the process is ending.
bool add(const QByteArray &path);
// Forgets a file that has been renamed into place or removed.
void forget(const QByteArray &path);

// Removes every recorded file; later create() and add() calls fail. Safe from any thread, not from
// a signal handler.
void removeAll();

// From now on SIGINT, SIGTERM and SIGHUP remove every recorded file and then end the process by
// the same signal, as its default action would, so that a shell sees it (130, 143). The handler
// only wakes a thread of its own, which does the work. A signal that the process was started with
// ignored stays ignored.
void removeOnInterrupt();

// Removes every recorded file and ends the process by `signal` with its default action.
[[noreturn]] void endBySignal(int signal);

} // namespace quendrix::temporaryFiles
