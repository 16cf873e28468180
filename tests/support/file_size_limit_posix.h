// Every write into a regular file beyond this many bytes fails (EFBIG)
// while the object lives: a full disk for tests, which run as root, where
// permissions stop no write.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace zelk::test {

class FileSizeLimit {
public:
    static constexpr bool kSupported = true;
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of the process
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace zelk::test
