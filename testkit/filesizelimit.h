#pragma once

#include <csignal>
#include <sys/resource.h>

namespace quendrix::test {

// Limits the size of files this process (and what it starts) may write, for as long as it lives:
// every write past `bytes` fails, for root too, as on a full disk. SIGXFSZ is ignored meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        set_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        if (set_) {
            rlimit limit = saved_;
            limit.rlim_cur = bytes;
            set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit()
    {
        if (set_)
            setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // Whether the limit is in force.
    bool active() const { return set_; }

private:
    rlimit saved_{};
    void (*previousSignal_)(int) = SIG_DFL;
    bool set_ = false;
};

} // namespace quendrix::test
