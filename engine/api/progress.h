#pragma once

#include <QElapsedTimer>
#include <QString>

namespace quendrix {

// The two progress windows of the program.
enum class ProgressWindow { Loading, Building };

// What a progress window shows; a maximum of 0 means "busy, no fraction".
struct ProgressState {
    QString title;
    QString text;
    QString hint; // the second, explanatory line
    qint64 value = 0;
    qint64 maximum = 0;
};

// Where long work tells how far it has come and lets the interface breathe. The desktop shows
// progress windows and runs pending events; the command line draws a status line; tests record.
// Every call has a harmless default.
class ProgressSink {
public:
    ProgressSink() { pace_.start(); }
    virtual ~ProgressSink() = default;
    ProgressSink(const ProgressSink &) = delete;
    ProgressSink &operator=(const ProgressSink &) = delete;

    // Shows `window` (opening it if needed) with `state`; called again for every visible change.
    virtual void show(ProgressWindow window, const ProgressState &state);
    // Closes `window` if it is open.
    virtual void close(ProgressWindow window);
    // Lets pending interface events run.
    virtual void yield();
    // True once the person asked to stop the work under way (the Stop button of a batch's
    // progress window); work that runs in steps ends before its next step.
    virtual bool cancelled() const;

    // Pacing, shared by everything that reports here: a step reaches show() and yield() only when
    // `interval` milliseconds have passed since the last one (0: at every step).
    void setInterval(int ms) { intervalMs_ = ms; }
    int interval() const { return intervalMs_; }
    // True when the next paced update would reach the sink.
    bool due() const { return pace_.elapsed() >= intervalMs_; }
    // Shows `state` in `window` and yields, when due or when `force` is set.
    void update(ProgressWindow window, const ProgressState &state, bool force = false);
    // Yields when due.
    void pause();

private:
    QElapsedTimer pace_;
    int intervalMs_ = 10;
};

} // namespace quendrix
