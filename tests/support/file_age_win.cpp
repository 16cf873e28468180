/*
 * Moves a file's access and write times back from the current system time, leaving its creation
 * time alone.
 */
#include <windows.h>

#include "tests/support/file_age.h"

namespace zelk::test {

bool SetModificationAge(const std::filesystem::path& path, std::time_t seconds) {
    // Folders open only with backup semantics; a link itself, not its target.
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    // FILETIME counts units of 100 nanoseconds, so 60 seconds take off 600,000,000. The 64-bit
    // view lets the subtraction borrow across both halves.
    ticks.QuadPart -= static_cast<ULONGLONG>(seconds) * 10000000ull;
    FILETIME then{ticks.LowPart, ticks.HighPart};
    const bool set = SetFileTime(file, nullptr, &then, &then) != 0;
    CloseHandle(file);
    return set;
}

}  // namespace zelk::test
