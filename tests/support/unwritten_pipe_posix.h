// A named pipe that nothing writes to. Should a reader block on it, a
// watchdog opens and closes the writing end after a while, so the reader
// sees an empty pipe and the test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace zelk::test {

class UnwrittenPipe {
public:
    static constexpr bool kSupported = true;
    explicit UnwrittenPipe(std::filesystem::path path, std::chrono::milliseconds patience = std::chrono::seconds(3))
        : path_(std::move(path)) {
        created_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (created_) watchdog_ = std::thread([this, patience] { Watch(patience); });
    }
    ~UnwrittenPipe() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (watchdog_.joinable()) watchdog_.join();
    }
    UnwrittenPipe(const UnwrittenPipe&) = delete;
    UnwrittenPipe& operator=(const UnwrittenPipe&) = delete;

    bool created() const { return created_; }
    // True when some reader waited on the pipe until the watchdog freed it.
    bool readerWasBlocked() const { return blocked_; }

private:
    void Watch(std::chrono::milliseconds patience) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, patience, [this] { return stop_; })) return;
        // Opening the writing end without waiting succeeds only while a
        // reader holds the pipe.
        while (!wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; })) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                blocked_ = true;
                ::close(fd);
            }
        }
    }

    std::filesystem::path path_;
    bool created_ = false;
    std::atomic<bool> blocked_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread watchdog_;
};

}  // namespace zelk::test
