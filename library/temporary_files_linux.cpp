/*
 * Draws random tokens from the kernel and sweeps old temporaries out of a folder given as a
 * descriptor. The sweep works relative to that descriptor, so it stays in the same folder even if
 * its path is renamed meanwhile.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "library/temporary_files.h"

namespace zelk {

std::uint64_t NewTemporaryToken() {
    // The kernel's generator, so that forked processes never share a sequence.
    std::uint64_t token = 0;
    if (::getrandom(&token, sizeof token, 0) == static_cast<ssize_t>(sizeof token)) return token;
    static thread_local std::mt19937_64 fallback(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
    return fallback();
}

void RemoveStaleTemporaries(int folderFd, std::string_view targetName) {
    // Opened anew because closedir closes the descriptor that fdopendir took over; the caller's
    // folderFd stays open.
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        ::close(listFd);
        return;
    }
    // Names are copied, since readdir may reuse its entry, and deleted only after the listing
    // ends.
    std::vector<std::string> stale;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryNameOf(entry->d_name, targetName)) continue;
        struct stat status {};
        if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // A change time in the future gives a negative age, so that file is kept.
        if (S_ISREG(status.st_mode) && now - status.st_mtime >= kStaleTemporarySeconds)
            stale.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    for (const std::string& name : stale) ::unlinkat(folderFd, name.c_str(), 0);
}

}  // namespace zelk
