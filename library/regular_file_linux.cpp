#include "library/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zelk {

RegularFile::RegularFile(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a pipe without a writer would wait for one. The
    // kind is checked on the descriptor, so nothing can swap the file in
    // between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    handle_ = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0) return;
    if (!S_ISREG(info.st_mode)) {
        status_ = FileOpenStatus::kNotRegularFile;
        return;
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
    status_ = FileOpenStatus::kOpen;
}

RegularFile::~RegularFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::int64_t RegularFile::ReadSome(std::uint64_t offset, void* out, std::size_t count) const {
    if (!is_open()) return -1;
    for (;;) {
        const ssize_t n = ::pread(static_cast<int>(handle_), out, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}

}  // namespace zelk
