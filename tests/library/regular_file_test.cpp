/*
 * Checks that reads accept only regular files up to a given size, and that reads at an offset
 * respect the end of the file. ReadRegularFile reports a status and changes the output text only
 * on success, while RegularFile gives direct access by offset.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/file_helpers.h"
#include "library/regular_file.h"
#include "tests/support/platform_skips.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unwritten_pipe.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

TEST(ReadRegularFile, OnlyRegularFilesWithinTheLimit) {
    ZELK_SKIP_WITHOUT_LINKS();
    ZELK_SKIP_WITHOUT_NAMED_PIPES();
    test::TempFolder folder;
    const fs::path& root = folder.path();
    ASSERT_TRUE(WriteFileAtomically(root / "ten", "0123456789"));
    ASSERT_TRUE(WriteFileAtomically(root / "empty", ""));
    fs::create_symlink(root / "ten", root / "link");
    fs::create_directory(root / "folder");
    test::UnwrittenPipe pipe(root / "pipe");
    // Without a real pipe the row below would only test a missing file.
    ASSERT_TRUE(pipe.created());
    struct Case {
        const char* name;
        std::uint64_t limit;
        FileReadStatus status;
        // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. Links are
        // followed to their target.
        std::string content;  // "kept" when the text must stay as it was
    } const cases[] = {
        {"ten", 10, FileReadStatus::kRead, "0123456789"},      {"ten", 9, FileReadStatus::kTooLarge, "kept"},
        {"link", 10, FileReadStatus::kRead, "0123456789"},     {"empty", 0, FileReadStatus::kRead, ""},
        {"missing", 10, FileReadStatus::kUnreadable, "kept"},  {"folder", 10, FileReadStatus::kNotRegularFile, "kept"},
        {"pipe", 10, FileReadStatus::kNotRegularFile, "kept"},
    };
    for (const Case& c : cases) {
        std::string text = "kept";
        EXPECT_EQ(ReadRegularFile(root / c.name, c.limit, text), c.status) << c.name;
        EXPECT_EQ(text, c.content) << c.name;
    }
    // Opening a pipe that has no writer can block, so the refusal must come without waiting for
    // one.
    EXPECT_FALSE(pipe.readerWasBlocked());
}

TEST(RegularFile, ReadsExactlyWhatIsThere) {
    test::TempFolder folder;
    ASSERT_TRUE(WriteFileAtomically(folder.path() / "ten", "0123456789"));
    const RegularFile file(folder.path() / "ten");
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(file.size(), 10u);
    char part[4] = {};
    EXPECT_TRUE(file.ReadAt(6, part, 4));
    EXPECT_EQ(std::string(part, 4), "6789");
    // ReadAt is all or nothing: 7 + 4 = 11 exceeds the 10 bytes. ReadSome returns what is left, 2
    // bytes from offset 8 and 0 at the end.
    EXPECT_FALSE(file.ReadAt(7, part, 4));  // past the end
    EXPECT_EQ(file.ReadSome(8, part, 4), 2);
    EXPECT_EQ(file.ReadSome(10, part, 4), 0);
}

}  // namespace
}  // namespace zelk
