#include <gtest/gtest.h>

#include <fstream>

#include "library/file_helpers.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& path) {
    std::string text;
    EXPECT_TRUE(ReadFileToString(path, text)) << path;
    return text;
}

void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class WriteFileAtomicallyTest : public ::testing::Test {
protected:
    test::TempFolder folder;
};

TEST_F(WriteFileAtomicallyTest, RefusesPathsWithoutFolder) {
    const fs::path cwdBefore = fs::current_path();
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    EXPECT_FALSE(WriteFileAtomically("bare-name-zelk.json", "x"));
    EXPECT_FALSE(fs::exists(cwdBefore / "bare-name-zelk.json"));
    EXPECT_FALSE(fs::exists(cwdBefore / "bare-name-zelk.json.tmp"));
    EXPECT_FALSE(WriteFileAtomically(folder.path() / "dir" / "", "x"));
    EXPECT_FALSE(fs::exists(folder.path() / "dir"));
}

TEST_F(WriteFileAtomicallyTest, CreatesMissingFoldersAndWritesExactBytes) {
    const fs::path target = folder.path() / "a" / "b" / "c" / "slot.json";
    const std::string bytes("one\0two\xFF", 8);
    ASSERT_TRUE(WriteFileAtomically(target, bytes));
    EXPECT_EQ(Content(target), bytes);
    EXPECT_FALSE(fs::exists(folder.path() / "a" / "b" / "c" / "slot.json.tmp"));
    ASSERT_TRUE(WriteFileAtomically(target, ""));
    EXPECT_EQ(Content(target), "");
}

TEST_F(WriteFileAtomicallyTest, ReplacesOldContentAndOverwritesLeftoverTemporary) {
    const fs::path target = folder.path() / "prefs.json";
    Put(target, "old content that is long");
    Put(folder.path() / "prefs.json.tmp", "leftover from an earlier attempt, longer than the new");
    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(Content(target), "new");
    EXPECT_FALSE(fs::exists(folder.path() / "prefs.json.tmp"));
}

TEST_F(WriteFileAtomicallyTest, FailuresLeaveOldTargetUntouched) {
    // The replacing move fails: the target is a folder that holds a file.
    const fs::path folderTarget = folder.path() / "taken";
    fs::create_directories(folderTarget / "inner");
    Put(folderTarget / "inner" / "keep.txt", "kept");
    EXPECT_FALSE(WriteFileAtomically(folderTarget, "bytes"));
    EXPECT_TRUE(fs::is_directory(folderTarget));
    EXPECT_EQ(Content(folderTarget / "inner" / "keep.txt"), "kept");
    EXPECT_FALSE(fs::exists(folder.path() / "taken.tmp"));

    // The temporary file cannot be opened: its name is taken by a folder.
    const fs::path target = folder.path() / "file.json";
    Put(target, "old");
    fs::create_directory(folder.path() / "file.json.tmp");
    EXPECT_FALSE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(Content(target), "old");

    // The parent cannot be created: a file stands where a folder should be.
    Put(folder.path() / "plain", "file");
    EXPECT_FALSE(WriteFileAtomically(folder.path() / "plain" / "x" / "y.json", "new"));
    EXPECT_EQ(Content(folder.path() / "plain"), "file");
}

TEST_F(WriteFileAtomicallyTest, ALinkPlantedAsTheTemporaryIsNeverWrittenThrough) {
    const fs::path victim = folder.path() / "victim.txt";
    Put(victim, "someone else's file");
    const fs::path target = folder.path() / "export.json";
    fs::create_symlink(victim, folder.path() / "export.json.tmp");
    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(Content(victim), "someone else's file");
    EXPECT_EQ(Content(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));
}

TEST(ReadFileToString, Cases) {
    test::TempFolder folder;
    std::string text = "unchanged";
    EXPECT_FALSE(ReadFileToString(folder.path() / "missing", text));
    EXPECT_FALSE(ReadFileToString(folder.path(), text));  // a folder
    EXPECT_EQ(text, "unchanged");
    Put(folder.path() / "empty", "");
    EXPECT_TRUE(ReadFileToString(folder.path() / "empty", text));
    EXPECT_EQ(text, "");
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
    Put(folder.path() / "big", big);
    EXPECT_TRUE(ReadFileToString(folder.path() / "big", text));
    EXPECT_EQ(text, big);
}

}  // namespace
}  // namespace zelk
