#pragma once

#include <QtGlobal>

#include <csignal>
#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

namespace quendrix::test {

// Limits the size of files this process (and what it starts) may write, for as long as it lives:
// every write past `bytes` fails, for root too, as on a full disk. SIGXFSZ is ignored meanwhile.
// Only POSIX systems have such limits: elsewhere (Windows) `available` is false and the tests that
// need one skip.
class FileSizeLimit {
public:
#if defined(Q_OS_UNIX)
    static constexpr bool available = true;
#else
    static constexpr bool available = false;
#endif
    static constexpr qint64 kNone = -1; // no limit

    explicit FileSizeLimit(qint64 bytes)
    {
#if defined(Q_OS_UNIX)
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        set_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        if (set_) {
            rlimit limit = saved_;
            limit.rlim_cur = bytes < 0 ? RLIM_INFINITY : rlim_t(bytes);
            set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
#else
        Q_UNUSED(bytes);
#endif
    }
    ~FileSizeLimit()
    {
#if defined(Q_OS_UNIX)
        if (set_)
            setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousSignal_);
#endif
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit is in force.
    bool active() const { return set_; }

private:
#if defined(Q_OS_UNIX)
    rlimit saved_{};
    void (*previousSignal_)(int) = SIG_DFL;
#endif
    bool set_ = false;
};

} // namespace quendrix::test
