#include "library/file_helpers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "library/temporary_files.h"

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

constexpr int kTemporaryAttempts = 8;

// Opens a temporary of its own for this call: O_EXCL, so neither another
// writer's temporary nor a link planted under the name is ever opened.
int CreateTemporary(int folderFd, std::string_view targetName, std::string& name) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = TemporaryNameFor(targetName, NewTemporaryToken());
        const int fd =
            ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The temporary holds every byte on disk before it replaces the target;
// the folder is synced after the move so that the new name survives a crash
// too. Whatever fails, the temporary goes and the target stays as it was.
bool ReplaceThroughTemporary(int folderFd, const std::string& targetName, std::string_view bytes) {
    std::string temporary;
    const int fd = CreateTemporary(folderFd, targetName, temporary);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::renameat(folderFd, temporary.c_str(), folderFd, targetName.c_str()) != 0) {
        ::unlinkat(folderFd, temporary.c_str(), 0);
        return false;
    }
    // Not durable without it: a crash could still bring the old file back.
    return ::fsync(folderFd) == 0;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    if (!MakeTargetFolder(target)) return false;
    const std::filesystem::path parent = target.parent_path();
    const int folderFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return false;
    const std::string targetName = target.filename().string();
    const bool replaced = ReplaceThroughTemporary(folderFd, targetName, bytes);
    RemoveStaleTemporaries(folderFd, targetName);
    ::close(folderFd);
    return replaced;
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
