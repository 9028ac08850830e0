/*
 * Gives ProgressSink do-nothing defaults and paces it: update() and pause() reach the sink only
 * when due, then restart the shared timer.
 */
#include "api/progress.h"

namespace quendrix {

void ProgressSink::show(ProgressWindow, const ProgressState &) {}
void ProgressSink::close(ProgressWindow) {}
void ProgressSink::yield() {}
bool ProgressSink::cancelled() const
{
    return false;
}

void ProgressSink::update(ProgressWindow window, const ProgressState &state, bool force)
{
    // A forced update skips the pace check but still restarts the timer.
    if (!force && !due())
        return;
    show(window, state);
    yield();
    pace_.restart();
}

void ProgressSink::pause()
{
    if (!due())
        return;
    yield();
    pace_.restart();
}

} // namespace quendrix
