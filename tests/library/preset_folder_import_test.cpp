/*
 * Runs ImportAllPresetsFromFolder on source trees built in a temporary folder, then compares the
 * counts, the result text and the library left on disk. An empty destination spreads the source
 * over the library's top level and its folders, while a named one gathers the whole tree in a
 * single folder. Tests fill the source, and sometimes the library, before calling Run. The last
 * two tests need no files and check how a typed destination is cleaned and how a summary is
 * worded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/file_names.h"
#include "library/preset_folder_import.h"
#include "library/preset_library.h"
#include "library/preset_listing.h"
#include "tests/library/preset_files_fixture.h"
#include "tests/library/user_data_env.h"
#include "tests/support/platform_skips.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

class FolderImport : public ::testing::Test {
protected:
    test::TemporaryUserData userData;
    test::TempFolder source;

    void Put(const std::string& relative, const std::string& bytes = test::BarePresetText()) {
        test::WriteBytes(source.path() / relative, bytes);
    }
    // Writes straight to disk, past the import's naming, so relative must already be in its
    // on-disk form.
    static void PutInLibrary(const std::string& relative) {
        test::WriteBytes(PresetsRootPath() / relative, test::BarePresetText());
    }
    // Without messageOut, Run also asserts that the import gave no error text, so refused files
    // may show up only in the counts.
    ImportSummary Run(const std::string& destination, std::string* messageOut = nullptr) {
        ImportSummary summary;
        summary.imported = 99;  // the import starts from zero
        std::string message;
        ImportAllPresetsFromFolder(summary, source.path(), destination, message);
        if (messageOut != nullptr)
            *messageOut = message;
        else
            EXPECT_EQ(message, "");
        return summary;
    }
    static Strings Library(const std::string& folder = "") { return CollectLibraryPresets(folder); }
    // These are raw names on disk, whereas Library() returns decoded preset names but takes its
    // folder by the on-disk name.
    static Strings LibraryFolders() {
        Strings names;
        for (const fs::path& p : ListSubfolders(PresetsRootPath())) names.push_back(p.filename().string());
        return names;
    }
};

// The limit covers the whole library, folders included: 900 + 95 = 995 presets leave room for 5 of
// the 10 new ones.
TEST_F(FolderImport, StopsAtTheLibraryCapacity) {
    for (int i = 0; i < 900; ++i) PutInLibrary("old " + std::to_string(i) + ".json");
    for (int i = 0; i < 95; ++i) PutInLibrary("Folder/old " + std::to_string(i) + ".json");
    for (int i = 0; i < 10; ++i) Put("new " + std::to_string(i) + ".json");

    const ImportSummary summary = Run("");
    EXPECT_EQ(summary.imported, 5);
    EXPECT_EQ(summary.not_imported, 5);
    EXPECT_EQ(FormatImportResult(summary), "Imported 5 presets.\nLibrary full (max 1000): 5 presets not imported.");
    EXPECT_EQ(CountPresetFiles(PresetsRootPath()), 1000);

    // A full library takes nothing more and creates no folder for it.
    Put("Sub/more.json");
    // The source still holds the first 10 files, so with Sub/more.json 11 are turned away,
    // including the 5 already taken.
    EXPECT_EQ(FormatImportResult(Run("")), "Imported 0 presets.\nLibrary full (max 1000): 11 presets not imported.");
    EXPECT_EQ(FormatImportResult(Run("Named")),
              "Imported 0 presets.\nLibrary full (max 1000): 11 presets not imported.");
    EXPECT_FALSE(fs::exists(PresetsRootPath() / "Sub"));
    EXPECT_FALSE(fs::exists(PresetsRootPath() / "Named"));
}

TEST_F(FolderImport, HomeModeMirrorsFirstLevelSubfolders) {
    Put("Top.json");
    Put("Drums%20Kit/Kick.json");
    Put("Drums%20Kit/deep/er/Kick.json");
    Put("Drums%20Kit/deep/Snare.json");
    // A folder without presets at any depth must leave no trace, or folders_created would be 3.
    Put("Empty/notes.txt", "no preset");
    fs::create_directories(source.path() / "Empty/inner");
    const std::string long30 = "abcdefghijklmnopqrstuvwxyz0123";
    // Both folder names are cut to the same 30 bytes, so they share one library folder and the
    // second Pad needs a new name.
    Put(long30 + "-one/Pad.json");
    Put(long30 + "-two/Pad.json");
    PutInLibrary("top.json");

    const ImportSummary summary = Run("");
    EXPECT_EQ(summary.imported, 6);
    EXPECT_EQ(summary.folders_created, 2);
    // Top clashes with the stored "top" despite the case, and the second Kick and the second Pad
    // clash with presets from this same run.
    EXPECT_EQ(summary.names_changed, 3);
    EXPECT_EQ(FormatImportResult(summary),
              "Imported 6 presets.\nCreated 2 folders.\nRenamed 3 preset to avoid duplicates.");
    EXPECT_EQ(Library(), (Strings{"top", "Top (imported)"}));
    EXPECT_EQ(LibraryFolders(), (Strings{long30, "Drums Kit"}));
    EXPECT_EQ(Library("Drums Kit"), (Strings{"Kick", "Kick (imported)", "Snare"}));
    EXPECT_EQ(Library(long30), (Strings{"Pad", "Pad (imported)"}));
}

TEST_F(FolderImport, NamedModeFlattensTheTreeIntoOneFolder) {
    Put("Pad.json");
    Put("a/b/c/Lead.json");
    PutInLibrary("Keys/pad.json");

    ImportSummary summary = Run("Keys");
    EXPECT_EQ(summary.imported, 2);
    EXPECT_EQ(summary.folders_created, 0);
    EXPECT_EQ(summary.names_changed, 1);
    EXPECT_EQ(Library("Keys"), (Strings{"Lead", "pad", "Pad (imported)"}));

    summary = Run("New:Folder");  // an uncleaned name is still escaped on disk
    // Names are compared within the destination only: Keys already has a Lead and a pad, yet
    // nothing is renamed here.
    EXPECT_EQ(summary.folders_created, 1);
    EXPECT_EQ(FormatImportResult(summary), "Imported 2 presets.\nCreated 1 folder.");
    EXPECT_EQ(Library("New%3AFolder"), (Strings{"Lead", "Pad"}));
}

TEST_F(FolderImport, ReadsAnExportFolderWhenTheTopHoldsNoPresets) {
    Put("Zelk Sample Presets/Exported.json");
    Put("Zelk Sample Presets/Keys/Organ.json");
    Put("Zelk Sample Presets/samples/Exported/slot 1.wav", "RIFF");
    // With no preset directly in the source, the export folder is read as if it were the source.
    // Exported therefore lands at the top level and Keys becomes a folder, while samples holds no
    // preset and creates none.
    const ImportSummary summary = Run("");
    EXPECT_EQ(summary.imported, 2);
    EXPECT_EQ(summary.folders_created, 1);
    EXPECT_EQ(Library(), Strings{"Exported"});
    EXPECT_EQ(LibraryFolders(), Strings{"Keys"});

    // With a preset at the top, the export folder is an ordinary subfolder.
    fs::remove_all(PresetsRootPath());
    Put("Own.json");
    EXPECT_EQ(Run("").folders_created, 1);
    EXPECT_EQ(LibraryFolders(), Strings{"Zelk Sample Presets"});
    EXPECT_EQ(Library("Zelk Sample Presets"), (Strings{"Exported", "Organ"}));
}

// Eight files are candidates and each must land in exactly one count: 3 imported + 4 invalid + 1
// failed = 8.
TEST_F(FolderImport, BadInputIsCountedAndTheImportFinishes) {
    ZELK_SKIP_WITHOUT_LINKS();
    ZELK_SKIP_WITHOUT_NAMED_PIPES();
    Put("Good.json");
    Put("\xFF\xFE odd.json");
    Put("Broken.json", R"({"slots":[)");
    Put("Newer.json", R"({"slots":[],"version":"v7"})");
    Put("Sub/Fine.json");
    Put("Sub/Steps.json", R"({"zelk_steps":{"version":"v15"}})");
    test::WriteBytes(source.path() / "Huge.json", "");
    fs::resize_file(source.path() / "Huge.json", 300u * 1024u * 1024u);  // sparse
    test::UnwrittenPipe pipe(source.path() / "Pipe.json");
    ASSERT_TRUE(pipe.created());
    // Both links lead back to the source, so following either would find the same presets again
    // and raise the counts.
    fs::create_directory_symlink(source.path(), source.path() / "Sub" / "Loop");
    fs::create_directory_symlink(source.path(), source.path() / "Linked");

    for (const std::string destination : {"", "Named"}) {
        SCOPED_TRACE(destination);
        fs::remove_all(PresetsRootPath());
        const ImportSummary summary = Run(destination);
        EXPECT_EQ(summary.imported, 3);
        EXPECT_EQ(summary.invalid, 4);
        EXPECT_EQ(summary.failed, 1);
        // The first 19 characters are the whole first line. A line about created folders may
        // follow it, so the later lines are searched for separately.
        EXPECT_EQ(FormatImportResult(summary).substr(0, 19), "Imported 3 presets.");
        EXPECT_NE(FormatImportResult(summary).find("\nSkipped 4 invalid files.\n1 file could not be read or written."),
                  std::string::npos);
    }
    // Relies on "Named" being the last round, since its library is still on disk. Each of the two
    // bytes that are not UTF-8 became its own U+FFFD.
    EXPECT_EQ(Library("Named"), (Strings{"Fine", "Good", "\xEF\xBF\xBD\xEF\xBF\xBD odd"}));
}

TEST_F(FolderImport, NothingToImportAndMissingSources) {
    Put("a/readme.txt", "text");
    // The extension is matched by exact case, so this file is not even counted as invalid.
    Put("Upper.JSON");
    EXPECT_EQ(FormatImportResult(Run("")), "No preset JSON files found.");
    EXPECT_EQ(FormatImportResult(Run("Dest")), "No preset JSON files found.");
    EXPECT_FALSE(fs::exists(PresetsRootPath() / "Dest"));
    EXPECT_FALSE(fs::exists(PresetsRootPath() / "a"));

    for (const fs::path& missing : {fs::path(), source.path() / "gone"}) {
        ImportSummary summary;
        std::string message;
        ImportAllPresetsFromFolder(summary, missing, "", message);
        EXPECT_EQ(message, "Selected folder no longer exists.");
    }
}

// Both sources are readable, but a plain file occupies the folder's name. The import then counts
// each preset as failed and leaves the error message empty.
TEST_F(FolderImport, FilesForAFolderThatCannotBeMadeCountAsFailed) {
    Put("One.json");
    Put("Two.json");
    test::WriteBytes(PresetsRootPath() / "Blocked", "a file, not a folder");
    const ImportSummary summary = Run("Blocked");
    EXPECT_EQ(summary.failed, 2);
    EXPECT_EQ(FormatImportResult(summary), "Imported 0 presets.\n2 files could not be read or written.");
}

TEST(ImportDestination, CleaningAndReservedNames) {
    struct Case {
        const char* typed;
        const char* cleaned;
        bool reserved;
    };
    // Cleaning trims, replaces separators and a leading dot, and cuts to 30 bytes. In the last row
    // 29 digits plus a two-byte character make 31 bytes, so the character goes whole and 29 bytes
    // remain.
    const Case cases[] = {
        {"", "", false},
        {"   ", "", false},
        {" Drums ", "Drums", false},
        {".hidden", "-hidden", false},
        {"..x", "-.x", false},
        {"a/b:c\\d", "a-b-c-d", false},
        {"home", "home", true},
        {" HOME ", "HOME", true},
        {"Factory", "Factory", true},
        {"Factory2", "Factory2", false},
        {"0123456789012345678901234567890123", "012345678901234567890123456789", false},
        {"01234567890123456789012345678\xC3\xA9", "01234567890123456789012345678", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string cleaned = CleanImportDestination(c.typed);
        EXPECT_EQ(cleaned, c.cleaned);
        // The check runs on the cleaned name, so " HOME " is caught after trimming. It ignores
        // case but needs the whole name to match, which lets Factory2 through.
        EXPECT_EQ(IsReservedDestinationName(cleaned), c.reserved);
    }
    EXPECT_EQ(ReservedNameMessage("home"), "\"home\" is a reserved name.");
}

TEST(ImportResultText, LinesCountsAndForms) {
    struct Case {
        ImportSummary summary;
        const char* text;
    };
    // The numbers stand for imported, names_changed, invalid, failed, not_imported and
    // folders_created, in that order. The row from 2 to 7 gives each field its own value, so a
    // mix-up would show in the text. Created folders alone do not count as a result, as the second
    // row shows.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, "No preset JSON files found."},
        {{0, 0, 0, 0, 0, 3}, "No preset JSON files found."},
        {{1, 1, 1, 1, 1, 1},
         "Imported 1 preset.\nCreated 1 folder.\nRenamed 1 preset to avoid duplicates.\nSkipped 1 invalid file.\n"
         "1 file could not be read or written.\nLibrary full (max 1000): 1 preset not imported."},
        {{2, 3, 4, 5, 6, 7},
         "Imported 2 presets.\nCreated 7 folders.\nRenamed 3 preset to avoid duplicates.\nSkipped 4 invalid files.\n"
         "5 files could not be read or written.\nLibrary full (max 1000): 6 presets not imported."},
        {{0, 0, 2, 0, 0, 0}, "Imported 0 presets.\nSkipped 2 invalid files."},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatImportResult(c.summary), c.text);
}

}  // namespace
}  // namespace zelk
