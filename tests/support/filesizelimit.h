#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tagtest {

// Lets this process write files only up to `bytes`, as a full disk would stop
// a write part way (and unlike permission bits, it stops root too). The
// signal such a write raises is ignored, so the write fails with EFBIG.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = before_;
        small.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool active() const { return ok_; }

private:
    rlimit before_{};
    void (*handler_)(int) = nullptr;
    bool ok_ = false;
};

} // namespace tagtest
