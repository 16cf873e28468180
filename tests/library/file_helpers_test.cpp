/*
 * Exercises the atomic file writer, its temporary names and the whole-file reader against real
 * files in a temporary folder. Most writer tests follow one pattern: arrange the folder, write,
 * then check the target's bytes, the neighbouring files and that no dot-named temporary is left.
 * The helpers below read, plant, list and age the files for that. Tests that need symbolic links
 * start with the skip macro, for systems where links cannot be made.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <vector>

#include "library/file_helpers.h"
#include "library/temporary_files.h"
#include "tests/support/file_age.h"
#include "tests/support/platform_skips.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// A failed read is recorded but does not end the test; the text is then empty, since the reader
// leaves its output alone on failure.
std::string Content(const fs::path& path) {
    std::string text;
    EXPECT_TRUE(ReadFileToString(path, text)) << path;
    return text;
}

// Binary mode keeps Windows from translating line ends. The stream is a temporary, so the file is
// closed by the end of the statement.
void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Every name in the folder that starts with a dot: the writer's temporaries.
std::vector<std::string> HiddenNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.front() == '.') names.push_back(name);
    }
    return names;
}

// ASSERT_TRUE returns only from this helper, so the calling test goes on after a failure.
void SetAge(const fs::path& path, std::time_t seconds) { ASSERT_TRUE(test::SetModificationAge(path, seconds)) << path; }

// GoogleTest builds a new fixture for each test, so every test starts with a folder of its own.
class WriteFileAtomicallyTest : public ::testing::Test {
protected:
    test::TempFolder folder;
};

TEST_F(WriteFileAtomicallyTest, RefusesPathsWithoutFolder) {
    // A bare name would land in the working directory, so that is where stray files are looked
    // for.
    const fs::path cwdBefore = fs::current_path();
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    EXPECT_FALSE(WriteFileAtomically("bare-name-zelk.json", "x"));
    EXPECT_FALSE(fs::exists(cwdBefore / "bare-name-zelk.json"));
    EXPECT_FALSE(fs::exists(cwdBefore / "bare-name-zelk.json.tmp"));
    // Appending "" leaves a trailing separator and so no file name. The refusal must come before
    // any folder is created, which the next check shows.
    EXPECT_FALSE(WriteFileAtomically(folder.path() / "dir" / "", "x"));
    EXPECT_FALSE(fs::exists(folder.path() / "dir"));
}

TEST_F(WriteFileAtomicallyTest, CreatesMissingFoldersAndWritesExactBytes) {
    const fs::path target = folder.path() / "a" / "b" / "c" / "slot.json";
    // The explicit length carries the string past its embedded zero: 3 + 1 + 3 + 1 = 8 bytes.
    const std::string bytes("one\0two\xFF", 8);
    ASSERT_TRUE(WriteFileAtomically(target, bytes));
    EXPECT_EQ(Content(target), bytes);
    EXPECT_TRUE(HiddenNames(folder.path() / "a" / "b" / "c").empty());
    // Empty content is a valid write: it replaces the old bytes and is not refused.
    ASSERT_TRUE(WriteFileAtomically(target, ""));
    EXPECT_EQ(Content(target), "");
}

TEST_F(WriteFileAtomicallyTest, TargetOfTheLongestFileNameIsWritten) {
    // A temporary named "<name>.tmp" would exceed the 255 bytes a name may have.
    const fs::path target = folder.path() / (std::string(250, 'n') + ".json");
    ASSERT_TRUE(WriteFileAtomically(target, "long"));
    EXPECT_EQ(Content(target), "long");
    EXPECT_TRUE(HiddenNames(folder.path()).empty());
}

TEST_F(WriteFileAtomicallyTest, ReplacesOldContentWithoutTouchingOtherFiles) {
    const fs::path target = folder.path() / "prefs.json";
    Put(target, "old content that is long");
    // Occupies the obvious temporary name; its survival shows that the writer does not use that
    // name.
    Put(folder.path() / "prefs.json.tmp", "a file of that name, maybe another writer's");
    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(Content(target), "new");
    EXPECT_EQ(Content(folder.path() / "prefs.json.tmp"), "a file of that name, maybe another writer's");
    EXPECT_TRUE(HiddenNames(folder.path()).empty());
}

// A leftover is removed only if it is a regular file, carries this target's name with a
// well-formed token, and is old enough. Each planted entry except stale breaks exactly one of
// these conditions.
TEST_F(WriteFileAtomicallyTest, RemovesOnlyItsOwnTemporariesOnceStale) {
    ZELK_SKIP_WITHOUT_LINKS();
    const fs::path target = folder.path() / "prefs.json";
    const fs::path stale = folder.path() / TemporaryNameFor("prefs.json", 0x0123456789abcdefULL);
    const fs::path fresh = folder.path() / TemporaryNameFor("prefs.json", 0xfedcba9876543210ULL);
    const fs::path otherTarget = folder.path() / TemporaryNameFor("slot.json", 1);
    const fs::path staleFolder = folder.path() / TemporaryNameFor("prefs.json", 2);
    const fs::path staleLink = folder.path() / TemporaryNameFor("prefs.json", 3);
    const fs::path unlike = folder.path() / ".prefs.json.not-a-token.tmp";
    for (const fs::path& file : {stale, fresh, otherTarget, unlike}) Put(file, "left by a killed writer");
    fs::create_directory(staleFolder);
    // The link's target does not exist yet; the write below creates it.
    fs::create_symlink(target, staleLink);
    // Ages are set after all entries exist, because creating or writing one would reset its time.
    // Twice the limit is clearly stale and half of it clearly fresh, so the run time of the test
    // does not matter.
    for (const fs::path& old : {stale, otherTarget, staleFolder, staleLink, unlike})
        SetAge(old, 2 * kStaleTemporarySeconds);
    SetAge(fresh, kStaleTemporarySeconds / 2);

    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));  // a writer may still be busy with it
    EXPECT_TRUE(fs::exists(otherTarget));
    EXPECT_TRUE(fs::is_directory(staleFolder));
    EXPECT_TRUE(fs::is_symlink(staleLink));
    EXPECT_TRUE(fs::exists(unlike));
    EXPECT_EQ(Content(target), "new");
}

TEST(TemporaryNames, AreHiddenValidAndRecognisedPerTarget) {
    const std::string name = TemporaryNameFor("slot.json", 0xabcULL);
    // The token is padded to sixteen lowercase hex digits; the recogniser is equally strict and
    // refuses the uppercase form below.
    EXPECT_EQ(name, ".slot.json.0000000000000abc.tmp");
    EXPECT_TRUE(IsTemporaryNameOf(name, "slot.json"));
    EXPECT_FALSE(IsTemporaryNameOf(name, "slot.jso"));
    EXPECT_FALSE(IsTemporaryNameOf(".slot.json.0000000000000ABC.tmp", "slot.json"));
    EXPECT_FALSE(IsTemporaryNameOf("slot.json.tmp", "slot.json"));
    EXPECT_NE(NewTemporaryToken(), NewTemporaryToken());
    // A long name is cut on a character boundary, to 255 bytes in all.
    std::string accented(100, 'a');
    for (int i = 0; i < 80; ++i) accented += "\xC3\xA9";
    const std::string cut = TemporaryNameFor(accented, 7);
    // The dots, token and "tmp" take 1 + 1 + 16 + 4 = 22 bytes, leaving 255 - 22 = 233 for the
    // name. After 100 single bytes, 66 two-byte characters reach 232 and the next would end at
    // 234, so the result is 232 + 22 = 254.
    EXPECT_EQ(cut.size(), 254u);  // a whole "\xC3\xA9" more would make 256
    // Recognition has to apply the same cut to the target's name, or leftovers of long names would
    // never be matched.
    EXPECT_TRUE(IsTemporaryNameOf(cut, accented));
    EXPECT_EQ(cut.substr(1, 232), accented.substr(0, 232));
}

TEST_F(WriteFileAtomicallyTest, FailuresLeaveOldTargetUntouched) {
    // The replacing move fails: the target is a folder that holds a file.
    const fs::path folderTarget = folder.path() / "taken";
    fs::create_directories(folderTarget / "inner");
    Put(folderTarget / "inner" / "keep.txt", "kept");
    // A folder with content cannot be replaced by a file, so this fails only at the last step,
    // after the temporary was written; the checks below show that it is cleaned up.
    EXPECT_FALSE(WriteFileAtomically(folderTarget, "bytes"));
    EXPECT_TRUE(fs::is_directory(folderTarget));
    EXPECT_EQ(Content(folderTarget / "inner" / "keep.txt"), "kept");
    EXPECT_TRUE(HiddenNames(folder.path()).empty());

    // The parent cannot be created: a file stands where a folder should be.
    Put(folder.path() / "plain", "file");
    EXPECT_FALSE(WriteFileAtomically(folder.path() / "plain" / "x" / "y.json", "new"));
    EXPECT_EQ(Content(folder.path() / "plain"), "file");
}

TEST_F(WriteFileAtomicallyTest, ALinkPlantedAsTheTemporaryIsNeverWrittenThrough) {
    ZELK_SKIP_WITHOUT_LINKS();
    const fs::path victim = folder.path() / "victim.txt";
    Put(victim, "someone else's file");
    const fs::path target = folder.path() / "export.json";
    // A writer that opened this fixed name would follow the link and overwrite victim.txt.
    fs::create_symlink(victim, folder.path() / "export.json.tmp");
    ASSERT_TRUE(WriteFileAtomically(target, "new"));
    EXPECT_EQ(Content(victim), "someone else's file");
    EXPECT_EQ(Content(target), "new");
    EXPECT_FALSE(fs::is_symlink(target));

    // A link planted as the target itself is replaced, not followed.
    const fs::path linked = folder.path() / "linked.json";
    fs::create_symlink(victim, linked);
    ASSERT_TRUE(WriteFileAtomically(linked, "mine"));
    EXPECT_EQ(Content(victim), "someone else's file");
    EXPECT_FALSE(fs::is_symlink(linked));
    EXPECT_EQ(Content(linked), "mine");
}

TEST(ReadFileToString, Cases) {
    test::TempFolder folder;
    std::string text = "unchanged";
    EXPECT_FALSE(ReadFileToString(folder.path() / "missing", text));
    EXPECT_FALSE(ReadFileToString(folder.path(), text));  // a folder
    // Both failures above must leave the caller's string as it was.
    EXPECT_EQ(text, "unchanged");
    Put(folder.path() / "empty", "");
    EXPECT_TRUE(ReadFileToString(folder.path() / "empty", text));
    EXPECT_EQ(text, "");
    std::string big(200000, '\0');
    // The period of 251 is prime, so it does not line up with power-of-two buffer sizes, and a
    // block lost, repeated or swapped while reading shows up as a difference.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i % 251);
    Put(folder.path() / "big", big);
    EXPECT_TRUE(ReadFileToString(folder.path() / "big", text));
    EXPECT_EQ(text, big);
}

}  // namespace
}  // namespace zelk
