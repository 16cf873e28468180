/*
 * Draws random tokens from the system generator and sweeps old temporaries out of a folder given
 * by path. The sweep lists the folder, collects matching names that are old enough, and deletes
 * them once the search handle is closed.
 */
#include <windows.h>
// Its declarations need windows.h first.
#include <bcrypt.h>

#include <random>
#include <string>
#include <vector>

#include "library/temporary_files.h"
#include "platform/utf8_path.h"

namespace zelk {
namespace {

constexpr std::uint64_t kFileTimeTicksPerSecond = 10000000;  // 100 ns each

std::uint64_t Ticks(const FILETIME& time) {
    // FILETIME comes as two 32-bit halves; joined, they can be subtracted as one number.
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

}  // namespace

std::uint64_t NewTemporaryToken() {
    // The system's generator, so that two processes never share a sequence.
    std::uint64_t token = 0;
    if (BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&token), sizeof token,
                                       BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        return token;
    }
    // Used only when the system generator fails; the process id is mixed into the seed, and each
    // thread has its own sequence.
    static thread_local std::mt19937_64 fallback(std::random_device{}() ^
                                                 static_cast<std::uint64_t>(GetCurrentProcessId()));
    return fallback();
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view targetName) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME nowTime{};
    GetSystemTimeAsFileTime(&nowTime);
    const std::uint64_t now = Ticks(nowTime);
    std::vector<std::wstring> stale;
    do {
        // Regular files only: never a folder, never through a link.
        if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
        // In a do-while loop, continue still evaluates the condition, so FindNextFileW moves on to
        // the next entry.
        if (!IsTemporaryNameOf(Utf8FromPath(entry.cFileName), targetName)) continue;
        const std::uint64_t changed = Ticks(entry.ftLastWriteTime);
        // The ticks are unsigned, so a change time in the future would wrap to a huge age without
        // the first test. The limit is 60 * 10000000 = 600000000 ticks.
        if (now >= changed && now - changed >= kStaleTemporarySeconds * kFileTimeTicksPerSecond) {
            stale.emplace_back(entry.cFileName);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    for (const std::wstring& name : stale) DeleteFileW((folder / name).c_str());
}

}  // namespace zelk
