#include "library/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <random>
#include <vector>

#include "document/text_utils.h"

namespace zelk {
namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kTokenDigits = 16;
constexpr size_t kMaxFileNameBytes = 255;
// ".", the cut name, ".", the token and ".tmp".
constexpr size_t kMaxCutNameBytes = kMaxFileNameBytes - 2 - kTokenDigits - kSuffix.size();

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string CutName(std::string_view targetName) { return CutUtf8(targetName, kMaxCutNameBytes); }

}  // namespace

std::string TemporaryNameFor(std::string_view targetName, std::uint64_t token) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "." + CutName(targetName) + ".";
    for (size_t i = 0; i < kTokenDigits; ++i) name += kDigits[(token >> (4 * (kTokenDigits - 1 - i))) & 0xF];
    name += kSuffix;
    return name;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view targetName) {
    const std::string stem = "." + CutName(targetName) + ".";
    if (name.size() != stem.size() + kTokenDigits + kSuffix.size()) return false;
    if (name.substr(0, stem.size()) != stem || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
    for (char c : name.substr(stem.size(), kTokenDigits)) {
        if (!IsHexDigit(c)) return false;
    }
    return true;
}

std::uint64_t NewTemporaryToken() {
    // The kernel's generator, so that forked processes never share a sequence.
    std::uint64_t token = 0;
    if (::getrandom(&token, sizeof token, 0) == static_cast<ssize_t>(sizeof token)) return token;
    static thread_local std::mt19937_64 fallback(std::random_device{}() ^ static_cast<std::uint64_t>(::getpid()));
    return fallback();
}

void RemoveStaleTemporaries(int folderFd, std::string_view targetName) {
    const int listFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return;
    DIR* folder = ::fdopendir(listFd);
    if (folder == nullptr) {
        ::close(listFd);
        return;
    }
    std::vector<std::string> stale;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!IsTemporaryNameOf(entry->d_name, targetName)) continue;
        struct stat status {};
        if (::fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(status.st_mode) && now - status.st_mtime >= kStaleTemporarySeconds)
            stale.emplace_back(entry->d_name);
    }
    ::closedir(folder);
    for (const std::string& name : stale) ::unlinkat(folderFd, name.c_str(), 0);
}

}  // namespace zelk
