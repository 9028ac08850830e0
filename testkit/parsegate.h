// Watching the tree parser: where it runs, and whether the thread that loads gets on meanwhile.
#pragma once

#include <QThread>

#include <pugixml.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

namespace quendrix::test {

// Holds the tree parser's first allocation on another thread until the loading thread has yielded
// to its host, and tells whether the parser ran on the loading thread. The parser's memory
// functions are global; the gate installs them for its lifetime.
class ParseGate {
public:
    ParseGate()
    {
        gate_ = this;
        loader_ = QThread::currentThread();
        pugi::set_memory_management_functions(&allocate, &deallocate);
    }
    ~ParseGate()
    {
        pugi::set_memory_management_functions(allocateBefore_, deallocateBefore_);
        gate_ = nullptr;
    }

    // Called whenever the loading thread gets on (a yield, a paint); true when the parser was
    // waiting for it, which it no longer does.
    bool yielded()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!held_ || yieldedWhileHeld_)
            return false;
        yieldedWhileHeld_ = true;
        released_.notify_all();
        return true;
    }

    bool parsedOnLoadingThread() const { return onLoader_; }
    bool held() const { return held_; }
    bool yieldedWhileHeld() const { return yieldedWhileHeld_; }

private:
    static void *allocate(size_t size)
    {
        ParseGate *g = gate_;
        if (QThread::currentThread() == g->loader_) {
            g->onLoader_ = true;
        } else {
            std::unique_lock<std::mutex> lock(g->mutex_);
            if (!g->held_) {
                g->held_ = true;
                // Only a loading thread that never yields leaves the parser waiting this long.
                g->released_.wait_for(lock, std::chrono::seconds(60), [g] { return g->yieldedWhileHeld_; });
            }
        }
        return std::malloc(size);
    }
    static void deallocate(void *p) { std::free(p); }

    static inline ParseGate *gate_ = nullptr;
    const pugi::allocation_function allocateBefore_ = pugi::get_memory_allocation_function();
    const pugi::deallocation_function deallocateBefore_ = pugi::get_memory_deallocation_function();
    QThread *loader_ = nullptr;
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool yieldedWhileHeld_ = false;
    bool onLoader_ = false;
};

} // namespace quendrix::test
