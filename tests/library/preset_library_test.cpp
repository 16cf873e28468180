/*
 * Checks how preset folders are listed, counted and walked, and where the library and the factory
 * presets lie. The listing tests build small trees in a temporary folder and compare names in
 * order, because sorting is part of what callers get. Plain listings work with names on disk,
 * while entries carry decoded names and put folders first. The walks differ in reach: collecting
 * stops at a fixed depth and counting goes further, and neither enters linked folders. The last
 * tests use the user data folder and a stored factory path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "library/preset_library.h"
#include "library/preset_listing.h"
#include "library/user_folders.h"
#include "platform/utf8_path.h"
#include "tests/library/user_data_env.h"
#include "tests/support/platform_skips.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the byte count equal to the text length, which the size check needs. The
// temporary stream closes at the end of the statement, so the file is complete on return.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Names(const std::vector<fs::path>& paths) {
    std::vector<std::string> names;
    for (const fs::path& p : paths) names.push_back(p.filename().string());
    return names;
}

// Marks folders with a trailing slash, so one list of strings shows both the order and the kind of
// each entry.
std::vector<std::string> DisplayNames(const std::vector<PresetEntry>& entries) {
    std::vector<std::string> names;
    for (const PresetEntry& e : entries) names.push_back(e.displayName + (e.isFolder ? "/" : ""));
    return names;
}

using Strings = std::vector<std::string>;

class PresetListing : public ::testing::Test {
protected:
    test::TempFolder temp;
    fs::path Root() const { return temp.path(); }
};

TEST_F(PresetListing, MixedFolderListsCountsAndCollects) {
    for (const char* name : {"b.json", "A.json", ".x.json", "c.JSON", "d.txt"}) WriteText(Root() / name, "{}");
    fs::create_directory(Root() / "Sub");

    EXPECT_EQ(Names(ListPresetFiles(Root())), (Strings{"A.json", "b.json"}));
    EXPECT_EQ(Names(ListSubfolders(Root())), (Strings{"Sub"}));
    // The count takes in one file that the listing leaves out, 3 against 2, so the two must not be
    // used in place of each other.
    EXPECT_EQ(CountPresetFiles(Root()), 3);
    EXPECT_EQ(DisplayNames(CollectPresetEntries(Root())), (Strings{"Sub/", "A", "b"}));
    EXPECT_EQ(Names(CollectPresetFilesRecursive(Root(), 0)), (Strings{"A.json", "b.json"}));
}

TEST_F(PresetListing, EntriesCarryPathSizeAndFlag) {
    WriteText(Root() / "My%2FKit.json", "12345");
    WriteText(Root() / "a.b.json", "");
    fs::create_directory(Root() / "Drum%3ALoops");
    const std::vector<PresetEntry> entries = CollectPresetEntries(Root());
    // Folders come first and report size 0. Only the last extension is removed, so "a.b.json"
    // shows as "a.b".
    const std::vector<PresetEntry> expected = {
        {"Drum:Loops", Root() / "Drum%3ALoops", 0, true},
        {"a.b", Root() / "a.b.json", 0, false},
        {"My/Kit", Root() / "My%2FKit.json", 5, false},
    };
    EXPECT_EQ(entries, expected);
}

TEST_F(PresetListing, EscapedNamesOrderFilesAndDisplayNamesOrderEntries) {
    WriteText(Root() / "x.json", "{}");
    WriteText(Root() / "x%2Fy.json", "{}");
    WriteText(Root() / "0.json", "{}");
    fs::create_directory(Root() / "zz");
    // On disk '%' (0x25) sorts before '.' (0x2E), so "x%2Fy.json" precedes "x.json". Once decoded,
    // "x" is a prefix of "x/y" and comes first.
    EXPECT_EQ(Names(ListPresetFiles(Root())), (Strings{"0.json", "x%2Fy.json", "x.json"}));
    EXPECT_EQ(DisplayNames(CollectPresetEntries(Root())), (Strings{"zz/", "0", "x", "x/y"}));
}

TEST_F(PresetListing, SortsBytesWithAsciiCaseFolded) {
    for (const char* name : {"b10.json", "B2.json", "abc.json", "ab.json", "_u.json"}) WriteText(Root() / name, "{}");
    // Letters fold to lower case: '_' (0x5F) lies before 'a' (0x61) but after 'A' (0x41). Digits
    // compare as bytes, so "b10" precedes "B2".
    EXPECT_EQ(Names(ListPresetFiles(Root())), (Strings{"_u.json", "ab.json", "abc.json", "b10.json", "B2.json"}));
    // Only the last path component counts, or "/x" would sort after "/a".
    EXPECT_TRUE(CompareFileNames("/x/b10.json", "/a/B2.json"));
    EXPECT_FALSE(CompareFileNames("/x/abc", "/x/ab"));
}

TEST_F(PresetListing, RecursiveCollectionStopsBelowNineLevels) {
    fs::path folder = Root();
    for (int level = 1; level <= 10; ++level) {
        folder /= "d" + std::to_string(level);
        WriteText(folder / ("p" + std::to_string(level) + ".json"), "{}");
    }
    WriteText(Root() / "top.json", "{}");
    WriteText(Root() / "d1" / "e" / "side.json", "{}");

    const Strings collected = Names(CollectPresetFilesRecursive(Root(), 0));
    // Files of a folder come before those of its subfolders, and a branch is finished before the
    // next begins. The whole d2 chain therefore precedes side.json in "e", and p10 lies one level
    // too deep.
    EXPECT_EQ(collected, (Strings{"top.json", "p1.json", "p2.json", "p3.json", "p4.json", "p5.json", "p6.json",
                                  "p7.json", "p8.json", "p9.json", "side.json"}));
    // The count has no such limit at this depth: ten numbered files, top.json and side.json make
    // 12.
    EXPECT_EQ(CountPresetFiles(Root()), 12);
}

TEST_F(PresetListing, WalksDoNotFollowLinksToFolders) {
    ZELK_SKIP_WITHOUT_LINKS();
    test::TempFolder outside;
    WriteText(outside.path() / "elsewhere.json", "{}");
    WriteText(Root() / "tree" / "in.json", "{}");
    WriteText(Root() / "tree" / "sub" / "deep.json", "{}");
    // Relative targets resolve from the folder that holds the link, so "self" and "up" both lead
    // back to tree. A walk that followed them would go round in circles.
    fs::create_directory_symlink(".", Root() / "tree" / "self");
    fs::create_directory_symlink("..", Root() / "tree" / "sub" / "up");
    fs::create_directory_symlink(outside.path(), Root() / "tree" / "out");
    fs::create_symlink(Root() / "tree" / "in.json", Root() / "tree" / "linked.json");

    const fs::path tree = Root() / "tree";
    // A link to a file is treated as a preset; only links to folders are left out of the walk.
    EXPECT_EQ(Names(CollectPresetFilesRecursive(tree, 0)), (Strings{"in.json", "linked.json", "deep.json"}));
    EXPECT_EQ(CountPresetFiles(tree), 3);
    // The plain listing still shows linked folders, as the browser offers them.
    EXPECT_EQ(Names(ListSubfolders(tree)), (Strings{"out", "self", "sub"}));
}

TEST_F(PresetListing, MissingOrEmptyFoldersListNothing) {
    const fs::path missing = Root() / "missing";
    for (const fs::path& folder : {fs::path(), missing}) {
        EXPECT_TRUE(ListPresetFiles(folder).empty());
        EXPECT_TRUE(ListSubfolders(folder).empty());
        EXPECT_TRUE(CollectPresetFilesRecursive(folder, 0).empty());
        EXPECT_TRUE(CollectPresetEntries(folder).empty());
        EXPECT_EQ(CountPresetFiles(folder), 0);
    }
    // A path of the wrong kind must also give an empty list and not an exception.
    WriteText(Root() / "file.json", "{}");  // a file where a folder is expected
    EXPECT_TRUE(ListPresetFiles(Root() / "file.json").empty());
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PresetListing, DisplayNamesAreValidUtf8) {
    WriteText(Root() / "%FF%C3.json", "{}");
    WriteText(Root() / PathFromUtf8("\xC3\xA4.json"), "{}");
    Strings expected{"\xC3\xA4", "\xEF\xBF\xBD\xEF\xBF\xBD"};
    if (test::kByteFileNames) {  // a name that is not UTF-8 exists on Linux only
        // The literal is split because 'b', 'a' and 'd' are hex digits and would otherwise be read
        // as part of the \xFF escape.
        WriteText(Root() /
                      "\xFF"
                      "bad.json",
                  "{}");
        expected = {"\xC3\xA4",
                    "\xEF\xBF\xBD"
                    "bad",
                    "\xEF\xBF\xBD\xEF\xBF\xBD"};
    }
    EXPECT_EQ(DisplayNames(CollectPresetEntries(Root())), expected);
}

TEST_F(PresetListing, EnsureFolderExists) {
    EXPECT_FALSE(EnsureFolderExists(fs::path()));
    const fs::path nested = Root() / "a" / "b" / "c";
    EXPECT_TRUE(EnsureFolderExists(nested));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureFolderExists(nested));
    WriteText(Root() / "plain", "x");
    EXPECT_TRUE(EnsureFolderExists(Root() / "plain"));  // exists, though not as a folder
    // A true result for "plain" thus does not mean that anything can be created below it.
    EXPECT_FALSE(EnsureFolderExists(Root() / "plain" / "below"));
}

TEST(PresetLibraryPlaces, RootAndLibraryPresetsBelowTheUserDataFolder) {
    test::TemporaryUserData userData;
    const fs::path root = userData.UserData() / "PresetStorage" / "Presets";
    EXPECT_EQ(PresetsRootPath(), root);
    EXPECT_TRUE(CollectLibraryPresets("").empty());
    WriteText(root / "Lead.json", "{}");
    WriteText(root / "Bass%2F1.json", "{}");
    WriteText(root / "Kits" / "Snare.json", "{}");
    // Presets in subfolders are not included, so Snare appears only when its folder is named.
    EXPECT_EQ(CollectLibraryPresets(""), (Strings{"Bass/1", "Lead"}));
    EXPECT_EQ(CollectLibraryPresets("Kits"), (Strings{"Snare"}));
    EXPECT_TRUE(CollectLibraryPresets("None").empty());
}

TEST(PresetLibraryPlaces, FactoryPresetsLieBesideTheFactoryFolder) {
    // The stored path is shared by the whole process, so it is copied here and put back at the
    // end. The checks between are EXPECTs, which do not leave the function and skip that step.
    const fs::path saved = FactoryFolderStorage();
    FactoryFolderStorage().clear();
    EXPECT_TRUE(FactoryFolderPath().empty());
    EXPECT_TRUE(FactoryPresetsPath().empty());
    EXPECT_TRUE(CollectPresetEntries(FactoryPresetsPath()).empty());
    FactoryFolderStorage() = "/bundle/Contents/Resources/Factory";
    EXPECT_EQ(FactoryFolderPath(), fs::path("/bundle/Contents/Resources/Factory"));
    EXPECT_EQ(FactoryPresetsPath(), fs::path("/bundle/Contents/Resources/Presets"));
    FactoryFolderStorage() = saved;
}

}  // namespace
}  // namespace zelk
