/*
 * Checks the import of one preset file, from the name taken from its path to the bytes stored in
 * the library. ImportPresetFile receives the list of names in use, picks a free one, writes the
 * file and adds the name to the list, so one list can serve several calls in a row. Refusals must
 * leave the list and the item untouched. The single flag only changes the error text: sentences
 * for one chosen file, short codes or nothing for a folder run. The helpers that derive, compare
 * and word names are also tested on their own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/sequencer_json_writer.h"
#include "library/file_names.h"
#include "library/preset_import.h"
#include "library/preset_library.h"
#include "platform/utf8_path.h"
#include "tests/library/preset_files_fixture.h"
#include "tests/library/user_data_env.h"
#include "tests/support/platform_skips.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr const char* kUnreadable = "Could not read the selected file.";
constexpr const char* kInvalid = "Selected file is not a valid preset JSON.";
constexpr const char* kNewer =
    "This preset was created with a newer version of Zelk Sample and can't be imported by this version.";

class PresetImport : public ::testing::Test {
protected:
    test::TemporaryUserData userData;
    test::TempFolder source;

    fs::path Put(const std::string& name, const std::string& bytes) {
        test::WriteBytes(source.path() / name, bytes);
        return source.path() / name;
    }
};

// One source file with its expected outcome. The two message fields matter only when imported is
// false, and storedName only when it is true.
struct FileCase {
    const char* fileName;
    std::string content;
    bool imported;
    const char* singleMessage;  // after a refusal in single-file mode
    const char* folderMessage;  // the same in folder mode
    const char* storedName;     // on success
};

TEST_F(PresetImport, ChecksAndNamesEachFileKind) {
    const std::string seq = test::StatePresetText();
    // The rows mark where an older or odd file is still accepted. "V1" passes and "v2" counts as
    // newer; a format_version of 2 is refused as a number but ignored as text, and -5 is no
    // obstacle. A wrong extension is refused without any message, even in single mode.
    const FileCase cases[] = {
        {"Lead%20One.json", test::BarePresetText(), true, "", "", "Lead One"},
        // Windows refuses a tab in a name.
        {test::kByteFileNames ? " \t .json" : "   .json", test::BarePresetText(), true, "", "", "Imported preset"},
        {"Preset.JSON", test::BarePresetText(), false, "", "", ""},
        {"Upper.json", R"({"slots":[],"version":"V1"})", true, "", "", "Upper"},
        {"Other.json", R"({"slots":[],"version":"v2"})", false, kNewer, "", ""},
        {"Fmt2.json", R"({"zelk_sample":{"slots":[]},"format_version":2})", false, kNewer, "", ""},
        {"FmtText.json", R"({"zelk_sample":{"slots":[]},"format_version":"2"})", true, "", "", "FmtText"},
        {"FmtZero.json", R"({"zelk_sample":{"slots":[]},"format_version":-5})", true, "", "", "FmtZero"},
        {"StepsOnly.json", R"({"zelk_steps":)" + SequencerToJsonText(SequencerDocument{}) + "}", true, "", "",
         "StepsOnly"},
        {"StepsNewer.json", R"({"zelk_steps":{"version":"v99","tracks":[]}})", false, kNewer, "", ""},
        {"StepsBroken.json", R"({"zelk_steps":[1,2]})", false, kInvalid, "", ""},
        {"PresetNotObject.json", R"({"zelk_sample":5})", false, kInvalid, "", ""},
        {"Broken.json", R"({"slots":[)", false, kInvalid, "", ""},
        {"Array.json", "[1,2,3]", false, kInvalid, "", ""},
        {"NoMembers.json", R"({"name":"x"})", false, kInvalid, "", ""},
        {"Empty.json", "", false, kInvalid, "", ""},
        {"Full.json", seq, true, "", "", "Full"},
    };
    for (const FileCase& c : cases) {
        for (const bool single : {true, false}) {
            SCOPED_TRACE(std::string(c.fileName) + (single ? " single" : " folder"));
            // Removes the library of the round before, so the name is free again and a refusal can
            // be shown to create no library folder.
            fs::remove_all(userData.UserData());
            const fs::path file = Put(c.fileName, c.content);
            Strings names;
            PresetImportItem item;
            std::string message;
            // An ASSERT, because the checks below are chosen by the expected outcome and would
            // mislead if the real one differed.
            ASSERT_EQ(ImportPresetFile(file, "", names, single, item, message), c.imported);
            if (c.imported) {
                EXPECT_EQ(item.name, c.storedName);
                EXPECT_FALSE(item.name_changed);
                EXPECT_EQ(names, Strings{c.storedName});
                // The stored file must equal the source byte for byte: the import checks the JSON
                // but does not rewrite it.
                EXPECT_EQ(test::ReadBytes(PresetsRootPath() / PresetPathForName(c.storedName)), c.content);
                EXPECT_TRUE(message.empty());
            } else {
                EXPECT_EQ(message, single ? c.singleMessage : c.folderMessage);
                EXPECT_TRUE(names.empty());
                EXPECT_TRUE(item.name.empty());
                EXPECT_FALSE(fs::exists(PresetsRootPath()));
            }
        }
    }
}

// A folder run gets the code "unreadable" here, while a file with invalid content leaves its
// message empty. That difference lets a caller tell the two apart.
TEST_F(PresetImport, UnreadableSourcesGiveTheReadMessageOrCode) {
    fs::create_directory(source.path() / "Folder.json");
    for (const fs::path& file : {source.path() / "Missing.json", source.path() / "Folder.json"}) {
        for (const bool single : {true, false}) {
            Strings names;
            PresetImportItem item;
            std::string message;
            EXPECT_FALSE(ImportPresetFile(file, "", names, single, item, message));
            EXPECT_EQ(message, single ? kUnreadable : "unreadable");
        }
    }
}

TEST_F(PresetImport, StoresTheSourceBytesUnderAFreeName) {
    const std::string bytes = test::StatePresetText({"Kick"});
    const fs::path file = Put("Bass.json", bytes);
    test::WriteBytes(PresetsRootPath() / "bass.json", test::BarePresetText());
    // The list holds what is on disk before the import. ImportPresetFile compares against this
    // list, so it has to be filled first for "bass" to block "Bass".
    Strings names = CollectLibraryPresets("");
    ASSERT_EQ(names, Strings{"bass"});

    PresetImportItem first;
    std::string message;
    ASSERT_TRUE(ImportPresetFile(file, "", names, true, first, message));
    EXPECT_EQ(first.name, "Bass (imported)");
    EXPECT_TRUE(first.name_changed);

    PresetImportItem second;
    // Works on the list as the first call left it. "Bass (imported)" is now taken too, so the
    // counter starts at 2.
    ASSERT_TRUE(ImportPresetFile(file, "", names, true, second, message));
    EXPECT_EQ(second.name, "Bass (imported 2)");
    EXPECT_EQ(names, (Strings{"bass", "Bass (imported)", "Bass (imported 2)"}));
    EXPECT_EQ(test::ReadBytes(PresetsRootPath() / "Bass (imported 2).json"), bytes);
    EXPECT_TRUE(message.empty());
}

// The destination is used as it stands and not escaped a second time. The file's own name is
// decoded to "a/b" for display and escaped again on disk, so the slash makes no subfolder.
TEST_F(PresetImport, WritesIntoALibraryFolderByItsOnDiskName) {
    const fs::path file = Put("a%2Fb.json", test::BarePresetText());
    Strings names;
    PresetImportItem item;
    std::string message;
    ASSERT_TRUE(ImportPresetFile(file, "Drums%3AKit", names, false, item, message));
    EXPECT_EQ(item.name, "a/b");
    EXPECT_TRUE(fs::is_regular_file(PresetsRootPath() / "Drums%3AKit" / "a%2Fb.json"));
}

TEST_F(PresetImport, RefusesADestinationThatIsNotOneLibraryFolderName) {
    const fs::path file = Put("Pad.json", test::BarePresetText());
    // The library root lies two levels below the user data folder, so "../../x" would end up
    // exactly here.
    const fs::path outside = userData.UserData() / "x";
    for (const char* destination : {"../../x", "..", ".", "a/b", "/tmp", ".hidden", "a\nb"}) {
        SCOPED_TRACE(destination);
        Strings names;
        PresetImportItem item;
        std::string message;
        EXPECT_FALSE(ImportPresetFile(file, destination, names, true, item, message));
        // A refused destination gives the same message as a failed write, naming the preset and
        // not the folder.
        EXPECT_EQ(message, "Could not write \"Pad\" to the library.");
        EXPECT_TRUE(names.empty());
    }
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(PresetsRootPath() / "a"));
    // This is where ".." would have put the file, one level above the library root.
    EXPECT_FALSE(fs::exists(PresetsRootPath().parent_path() / "Pad.json"));
}

TEST_F(PresetImport, FailedWriteReportsTheUniqueName) {
    const fs::path file = Put("Pad.json", test::BarePresetText());
    test::WriteBytes(PresetsRootPath() / "Blocked", "a file where the folder should be");
    for (const bool single : {true, false}) {
        // Filled by hand so that a new name must be chosen before the write fails. The message
        // then shows the name that was tried, and the list must not keep it.
        Strings names{"pad"};
        PresetImportItem item;
        std::string message;
        EXPECT_FALSE(ImportPresetFile(file, "Blocked", names, single, item, message));
        EXPECT_EQ(message, single ? "Could not write \"Pad (imported)\" to the library." : "write failed");
        EXPECT_EQ(names, Strings{"pad"});
        EXPECT_TRUE(item.name.empty());
    }
}

// The name comes from the path alone, as no file is created here. Escapes are decoded before the
// text is made valid, so "%FF" turns into a bad byte and then into U+FFFD.
TEST_F(PresetImport, NamesFromFilesAreCutOnCharacterBoundariesAndMadeValid) {
    struct Case {
        const char* stem;
        const char* name;
    };
    const Case cases[] = {
        {"0123456789012345678901234567890123456789", "012345678901234567890123456789"},
        // A two-byte character across byte 30 is left out whole.
        {"01234567890123456789012345678\xC3\xA9xyz", "01234567890123456789012345678"},
        {"  spaced  ", "spaced"},
        {"%2E%2E", ".."},
        {"\xFF\xFEname", "\xEF\xBF\xBD\xEF\xBF\xBDname"},
        {"bad%FF", "bad\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        if (!test::kByteFileNames && MakeValidUtf8(c.stem) != c.stem) continue;  // no such path on Windows
        EXPECT_EQ(ImportNameFromFile(source.path() / PathFromUtf8(std::string(c.stem) + ".json")), c.name);
    }
}

// The stem decodes to "..", which as a raw path would mean the parent folder. PresetPathForName
// has to give a file name for it that stays in the library and reads back as the same name.
TEST_F(PresetImport, NamesWithDotsStayInsideTheLibrary) {
    const fs::path file = Put("%2E%2E.json", test::BarePresetText());
    Strings names;
    PresetImportItem item;
    std::string message;
    ASSERT_TRUE(ImportPresetFile(file, "", names, true, item, message));
    EXPECT_EQ(item.name, "..");
    EXPECT_TRUE(fs::is_regular_file(PresetsRootPath() / PresetPathForName("..")));
    EXPECT_EQ(CollectLibraryPresets(""), Strings{".."});
}

TEST(UniqueImportName, SuffixesAndCuts) {
    const std::string name28 = "abcdefghijklmnopqrstuvwxyz01";
    const std::string name30 = "abcdefghijklmnopqrstuvwxyz0123";
    struct Case {
        std::string name;
        Strings inUse;
        std::string expected;
    };
    // A suffixed name must fit in 30 bytes. " (imported)" takes 11, so 19 bytes of the name stay;
    // " (imported 2)" takes 13 and leaves 17. A name that is free comes back unchanged, and white
    // space before a suffix is dropped, as with "Bass ".
    const Case cases[] = {
        {"Bass", {"Lead"}, "Bass"},
        {"Bass", {"bass"}, "Bass (imported)"},
        {"Bass", {"bass", "BASS (IMPORTED)"}, "Bass (imported 2)"},
        {"Bass", {"bass", "bass (imported)", "bass (imported 2)"}, "Bass (imported 3)"},
        {"Bass ", {"bass "}, "Bass (imported)"},
        {name28, {name28}, name28.substr(0, 19) + " (imported)"},
        {name28, {name28, name28.substr(0, 19) + " (imported)"}, name28.substr(0, 17) + " (imported 2)"},
        // Cutting may leave white space before the suffix; it goes.
        {"abcdefghijklmnopqr stuvwxyz", {"abcdefghijklmnopqr stuvwxyz"}, "abcdefghijklmnopqr (imported)"},
        // Never half a character before the suffix.
        {"abcdefghijklmnopq\xE2\x99\xAAxyz", {"abcdefghijklmnopq\xE2\x99\xAAxyz"}, "abcdefghijklmnopq (imported)"},
        {name30, {name30}, name30.substr(0, 19) + " (imported)"},
        // Only ASCII letters fold: an accented capital is another name.
        {"\xC3\x89t\xC3\xA9", {"\xC3\xA9t\xC3\xA9"}, "\xC3\x89t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string unique = MakeUniqueImportName(c.name, c.inUse);
        EXPECT_EQ(unique, c.expected);
        EXPECT_LE(unique.size(), std::max(c.name.size(), kMaxImportNameBytes));
    }
}

TEST(UniqueImportName, TakenIgnoresAsciiCaseOnly) {
    EXPECT_TRUE(NameTakenIgnoreCase({"Bass"}, "bASS"));
    // Trailing white space counts: unlike case, it makes a different name.
    EXPECT_FALSE(NameTakenIgnoreCase({"Bass"}, "Bass "));
    EXPECT_FALSE(NameTakenIgnoreCase({}, "Bass"));
    EXPECT_FALSE(NameTakenIgnoreCase({"[ass"}, "{ass"));  // '[' + 32 is '{', not a letter
}

TEST(ImportOneResult, Texts) {
    // The first line depends on name_changed, the second only on whether the preset could be
    // loaded afterwards.
    EXPECT_EQ(FormatImportOneResult({"Bass", false}, true), "Preset \"Bass\" imported.\nLoaded now.");
    EXPECT_EQ(FormatImportOneResult({"Bass", false}, false),
              "Preset \"Bass\" imported.\nImported, but could not be loaded.");
    EXPECT_EQ(FormatImportOneResult({"Bass (imported)", true}, true),
              "Preset imported as \"Bass (imported)\" (name already existed).\nLoaded now.");
}

}  // namespace
}  // namespace zelk
