#include "library/file_helpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace zelk {
namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask
constexpr size_t kReadChunkBytes = 65536;

bool WriteAll(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// The temporary file holds every byte on disk before it replaces the
// target, so a crash leaves either the old or the new content. A leftover
// "<name>.tmp" (or a link planted under that name) is removed and the file
// made anew, never opened through a link.
bool WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes) {
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) return false;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    return written && closed;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    if (target.empty() || !target.has_filename()) return false;
    const std::filesystem::path parent = target.parent_path();
    if (parent.empty()) return false;  // a bare file name has no folder to write into
    std::error_code error;
    if (!std::filesystem::is_directory(parent, error)) {
        std::filesystem::create_directories(parent, error);
        if (error || !std::filesystem::is_directory(parent, error)) return false;
    }
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    if (!WriteTemporary(temporary, bytes)) return false;
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool ReadFileToString(const std::filesystem::path& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string content;
    char buffer[kReadChunkBytes];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;  // a folder, or a read error
        if (n <= 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (ok) out = std::move(content);
    return ok;
}

}  // namespace zelk
