// Skips a test where the platform cannot make what it needs, and says why.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unwritten_pipe.h"

namespace zelk::test {

// Linux file names are any bytes but "/" and NUL; Windows names are UTF-16,
// refuse control characters and lose trailing dots, so a test's name that
// is not UTF-8, holds a tab or ends in a dot cannot be made there.
#ifdef _WIN32
inline constexpr bool kByteFileNames = false;
#else
inline constexpr bool kByteFileNames = true;
#endif

// The editor window runs on the X11 view toolkit: on Windows the
// controller offers no view yet.
#ifdef _WIN32
inline constexpr bool kEditorViewBuilt = false;
#else
inline constexpr bool kEditorViewBuilt = true;
#endif

// Checksums of rendered audio taken on Linux hold for glibc's math
// functions; the Windows C runtime's sin, exp and pow differ in the last bits.
#ifdef _WIN32
inline constexpr bool kGlibcMath = false;
#else
inline constexpr bool kGlibcMath = true;
#endif

// Whether this process can make symbolic links (Windows needs a privilege
// or developer mode; wine makes none).
inline bool CanMakeLinks() {
    static const bool can = [] {
        TempFolder folder;
        std::error_code error;
        std::filesystem::create_directory_symlink(folder.path(), folder.path() / "link", error);
        return !error;
    }();
    return can;
}

}  // namespace zelk::test

#define ZELK_SKIP_WITHOUT_LINKS() \
    if (!::zelk::test::CanMakeLinks()) GTEST_SKIP() << "symbolic links cannot be made on this system"

#define ZELK_SKIP_WITHOUT_NAMED_PIPES()           \
    if (!::zelk::test::UnwrittenPipe::kSupported) \
    GTEST_SKIP() << "named pipes in the file system exist on POSIX systems only"

#define ZELK_SKIP_WITHOUT_BYTE_NAMES() \
    if (!::zelk::test::kByteFileNames) \
    GTEST_SKIP() << "Windows cannot make names that are not UTF-8, hold control characters or end in a dot"

#define ZELK_SKIP_WITHOUT_FILE_SIZE_LIMIT()       \
    if (!::zelk::test::FileSizeLimit::kSupported) \
    GTEST_SKIP() << "no file size limit to stand for a full disk on this system"

#define ZELK_SKIP_WITHOUT_GLIBC_MATH() \
    if (!::zelk::test::kGlibcMath)     \
    GTEST_SKIP() << "the checksums hold for glibc's math functions, not the Windows runtime's"
