/*
 * Exports a preset library to a chosen folder and compares the tree of files found there, names
 * and bytes, with the expected one. Presets are copied unchanged under their encoded library
 * paths, while their samples go below "samples" in folders named from the decoded and cleaned
 * preset names. What cannot be written is counted and the rest goes on; only an export that cannot
 * start reports a message. The last test imports an export into a second, empty library and
 * expects the first one back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/preset_record.h"
#include "library/file_names.h"
#include "library/preset_export.h"
#include "library/preset_folder_import.h"
#include "library/preset_library.h"
#include "tests/library/preset_files_fixture.h"
#include "tests/library/user_data_env.h"
#include "tests/support/platform_skips.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

// StatePresetText seeds each sample with its slot number, counted from 1, so WavText(3) in an
// expected tree proves that the file came from slot 3.
std::string WavText(int seed) {
    const std::vector<uint8_t> wav = test::TestWav(seed);
    return std::string(wav.begin(), wav.end());
}

// Each test gets a library of its own through userData and a separate target in chosen. Tests
// prepare the library, and obstacles in the target if needed, before they call Run().
class PresetExport : public ::testing::Test {
protected:
    test::TemporaryUserData userData;
    test::TempFolder chosen;

    // Hands the bytes back so that a test can use them in its expected tree.
    static std::string PutInLibrary(const std::string& relative, const std::string& bytes) {
        test::WriteBytes(PresetsRootPath() / relative, bytes);
        return bytes;
    }
    // Expects an empty message, so it suits only exports that can start; UnstartableExports calls
    // the export directly.
    ExportSummary Run() {
        ExportSummary summary;
        summary.exported = 7;  // the export starts from zero
        std::string message;
        ExportPresetsToFolder(summary, chosen.path(), message);
        EXPECT_EQ(message, "");
        return summary;
    }
    fs::path ExportFolder() const { return chosen.path() / "Zelk Sample Presets"; }
};

TEST_F(PresetExport, EmptyLibraryMakesOnlyTheExportFolder) {
    const ExportSummary summary = Run();
    EXPECT_EQ(FormatExportResult(summary), "No presets to export yet.");
    EXPECT_TRUE(fs::is_directory(ExportFolder()));
    // The samples folder appears only once there is something to put in it.
    EXPECT_FALSE(fs::exists(ExportFolder() / "samples"));
}

TEST_F(PresetExport, CopiesPresetsAndWritesEverySampleAsWav) {
    // "kick" differs from "Kick" only in case and would overwrite it on a disk that ignores case,
    // so it gets its slot number. The empty name falls back to "slot 4", and " /x:y " loses its
    // outer spaces and has "/" and ":" replaced.
    const std::string drums =
        PutInLibrary("Drums.json", test::StatePresetText({"Kick", "Snare", "kick", "", " /x:y "}));
    // %3A and %2F stand for ":" and "/". The copied preset keeps them encoded, while the sample
    // folders turn the decoded characters into "-".
    const std::string keys = PutInLibrary("Keys%3AKit/Organ%2F2.json", test::StatePresetText({"Organ"}));
    // Text that cannot be parsed is still copied and counted as exported; it merely yields no
    // samples.
    const std::string broken = PutInLibrary("Broken.json", "{not json");
    // Presets are taken from the library root and one folder below it; this one lies two folders
    // deep and must not be exported.
    PutInLibrary("Keys%3AKit/deeper/Ignored.json", test::BarePresetText());

    const ExportSummary summary = Run();
    EXPECT_EQ(summary.exported, 3);
    EXPECT_EQ(summary.failed, 0);
    EXPECT_EQ(summary.samples_written, 6);
    EXPECT_EQ(FormatExportResult(summary), "Exported 3 presets and 6 samples as WAV in \"samples\".");
    const Tree expected = {
        {"Broken.json", broken},
        {"Drums.json", drums},
        {"Keys%3AKit/Organ%2F2.json", keys},
        {"samples/Drums/Kick.wav", WavText(1)},
        {"samples/Drums/Snare.wav", WavText(2)},
        {"samples/Drums/kick (slot 3).wav", WavText(3)},
        {"samples/Drums/slot 4.wav", WavText(4)},
        {"samples/Drums/-x-y.wav", WavText(5)},
        {"samples/Keys-Kit/Organ-2/Organ.wav", WavText(1)},
    };
    EXPECT_EQ(test::TreeContents(ExportFolder()), expected);

    // A second export replaces what the first wrote.
    const std::string newer = PutInLibrary("Drums.json", test::StatePresetText({"Kick"}));
    Run();
    EXPECT_EQ(test::ReadBytes(ExportFolder() / "Drums.json"), newer);
    EXPECT_EQ(test::ReadBytes(ExportFolder() / "samples/Drums/Kick.wav"), WavText(1));
}

TEST_F(PresetExport, ASlotNamedLikeAnotherSuffixedNameStillGetsAFileOfItsOwn) {
    // Slot 2 becomes "a (slot 2)" because "a" is taken. That is slot 3's own name, so slot 3 must
    // be checked against the names already given out, not just against the display names.
    const std::string names = PutInLibrary("Names.json", test::StatePresetText({"a", "a", "a (slot 2)"}));
    const ExportSummary summary = Run();
    EXPECT_EQ(summary.samples_written, 3);
    const Tree expected = {
        {"Names.json", names},
        {"samples/Names/a.wav", WavText(1)},
        {"samples/Names/a (slot 2).wav", WavText(2)},
        {"samples/Names/a (slot 2) (slot 3).wav", WavText(3)},
    };
    EXPECT_EQ(test::TreeContents(ExportFolder()), expected);
}

TEST_F(PresetExport, SampleNamesFallBackToTheSourceFileAndTheSlot) {
    // The first slot has no display name and takes the source file's name without folder and
    // extension. The ".." of the second cleans to nothing, which leaves the slot number. Index 2
    // holds no sample and writes no file, but the numbering does not close up: index 3 is still
    // slot 4.
    PresetRecord record;
    record.slots[0].source_file_name = "/somewhere/Loop 7.wav";
    record.slots[0].sample_data = test::TestWav(1);
    record.slots[1].display_file_name = "..";
    record.slots[1].sample_data = test::TestWav(2);
    record.slots[3].display_file_name = "LOOP 7";  // same as slot 1 apart from case
    record.slots[3].sample_data = test::TestWav(4);
    PutInLibrary("Names.json", PresetToJsonText(record));

    EXPECT_EQ(Run().samples_written, 3);
    const Tree expected = {
        {"Names.json", test::ReadBytes(PresetsRootPath() / "Names.json")},
        {"samples/Names/Loop 7.wav", WavText(1)},
        {"samples/Names/slot 2.wav", WavText(2)},
        {"samples/Names/LOOP 7 (slot 4).wav", WavText(4)},
    };
    EXPECT_EQ(test::TreeContents(ExportFolder()), expected);
}

TEST_F(PresetExport, DottedNamesNeverLeaveTheExportFolder) {
    ZELK_SKIP_WITHOUT_BYTE_NAMES();
    // Decoded, these names consist of dots or climb with "../". A folder of dots alone becomes
    // "folder" and such a preset "preset", while "../../escape" loses its leading dots and becomes
    // "-..-escape", a single component.
    PutInLibrary("%2E../%2E%2E.json", test::StatePresetText({"Kick"}));
    PutInLibrary("%2E../%2E%2E%2F%2E%2E%2Fescape.json", test::StatePresetText({"Snare"}));
    PutInLibrary("%2E%2E.json", test::StatePresetText({"Hat"}));

    const ExportSummary summary = Run();
    EXPECT_EQ(summary.exported, 3);
    EXPECT_EQ(summary.samples_written, 3);
    const Tree expected = {
        {"%2E%2E.json", test::ReadBytes(PresetsRootPath() / "%2E%2E.json")},
        {"%2E../%2E%2E.json", test::ReadBytes(PresetsRootPath() / "%2E../%2E%2E.json")},
        {"%2E../%2E%2E%2F%2E%2E%2Fescape.json",
         test::ReadBytes(PresetsRootPath() / "%2E../%2E%2E%2F%2E%2E%2Fescape.json")},
        {"samples/preset/Hat.wav", WavText(1)},
        {"samples/folder/preset/Kick.wav", WavText(1)},
        {"samples/folder/-..-escape/Snare.wav", WavText(1)},
    };
    EXPECT_EQ(test::TreeContents(ExportFolder()), expected);
    // Nothing beside the export folder, nor beside the chosen folder.
    EXPECT_EQ(test::TreeContents(chosen.path()).size(), expected.size());
    // A sample path that climbed out of the chosen folder could end here. TreeContents also gives
    // an empty map for a folder that does not exist.
    EXPECT_EQ(test::TreeContents(chosen.path().parent_path() / "samples").size(), 0u);
}

TEST_F(PresetExport, LinksInsideAnEarlierExportAreNotWrittenThrough) {
    ZELK_SKIP_WITHOUT_LINKS();
    PutInLibrary("Drums.json", test::StatePresetText({"Kick"}));
    PutInLibrary("Kit/Snare.json", test::StatePresetText({"Snare"}));
    PutInLibrary("Keys/Organ.json", test::StatePresetText({"Organ"}));
    test::TempFolder outside;
    // The links stand at three depths: the sample folder of one preset, the sample folder of a
    // library folder, and the folder that a preset itself is copied into.
    fs::create_directories(ExportFolder() / "samples");
    fs::create_directory_symlink(outside.path(), ExportFolder() / "samples" / "Drums");
    fs::create_directory_symlink(outside.path(), ExportFolder() / "samples" / "Kit");
    fs::create_directory_symlink(outside.path(), ExportFolder() / "Keys");

    const ExportSummary summary = Run();
    // Drums and Snare are copied but their samples are not written. Organ fails as a preset
    // because "Keys" is a link, yet its sample is written, since "samples/Keys" is a real folder.
    EXPECT_EQ(summary.exported, 2);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(summary.samples_written, 1);
    EXPECT_TRUE(fs::is_regular_file(ExportFolder() / "samples/Keys/Organ/Organ.wav"));
    EXPECT_TRUE(test::TreeContents(outside.path()).empty());
}

TEST_F(PresetExport, ExportPathComponents) {
    struct Case {
        const char* name;
        const char* component;
    };
    // "F" is the fallback for names with nothing left but dots and spaces. Leading dots go, but
    // dots after a kept character stay, so "../.." gives "-..". A byte that is not valid UTF-8
    // becomes the replacement character.
    const Case cases[] = {
        {"Kick", "Kick"},
        {"", "F"},
        {".", "F"},
        {"..", "F"},
        {"...", "F"},
        {" . ", "F"},
        {".x", "x"},
        {"a/b", "a-b"},
        {"../..", "-.."},
        {"a\\b", "a-b"},
        {"\xFF", "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExportPathComponent(c.name, "F"), c.component) << c.name;
    // The explicit length keeps the zero byte in the name; a plain literal would end at "a".
    EXPECT_EQ(ExportPathComponent(std::string("a\0b", 3), "F"), "a-b");
    // The name has 234 + 2 = 236 bytes. Both bytes of the last character go, as one alone would be
    // invalid UTF-8.
    std::string accented(234, 'a');
    accented += "\xC3\xA9";
    EXPECT_EQ(ExportPathComponent(accented, "F"), std::string(234, 'a'));  // cut on a character boundary
}

TEST_F(PresetExport, SampleNamesAreVisibleAndShortEnoughToWrite) {
    PutInLibrary("%2E.%2FKit.json", test::StatePresetText({"../kick", std::string(300, 's'), std::string(300, 'S')}));
    const ExportSummary summary = Run();
    EXPECT_EQ(summary.samples_written, 3);
    EXPECT_EQ(summary.samples_failed, 0);
    // The limit covers the name alone: " (slot 3)" and ".wav" are added after the cut. The two
    // long names are still told apart without regard to case after cutting, hence the suffix on
    // the second.
    const std::string longName(kMaxExportNameBytes, 's');
    const Tree expected = {
        {"%2E.%2FKit.json", test::ReadBytes(PresetsRootPath() / "%2E.%2FKit.json")},
        {"samples/-Kit/-kick.wav", WavText(1)},
        {"samples/-Kit/" + longName + ".wav", WavText(2)},
        {"samples/-Kit/" + std::string(kMaxExportNameBytes, 'S') + " (slot 3).wav", WavText(3)},
    };
    EXPECT_EQ(test::TreeContents(ExportFolder()), expected);
}

TEST_F(PresetExport, SamplesThatCannotBeWrittenAreCounted) {
    PutInLibrary("Drums.json", test::StatePresetText({"Kick", "Snare"}));
    PutInLibrary("Keys.json", test::StatePresetText({"Organ", "Piano"}));
    // The file blocks both Drums samples. Below, WriteBytes creates the parents of "inner", which
    // makes "Organ.wav" a folder and blocks one more. That gives 2 + 1 = 3 failures, with only
    // Piano written, while both presets still count as exported.
    test::WriteBytes(ExportFolder() / "samples" / "Drums", "a file where the sample folder goes");
    test::WriteBytes(ExportFolder() / "samples" / "Keys" / "Organ.wav" / "inner", "a folder where a sample goes");
    const ExportSummary summary = Run();
    EXPECT_EQ(summary.exported, 2);
    EXPECT_EQ(summary.samples_written, 1);
    EXPECT_EQ(summary.samples_failed, 3);
    EXPECT_EQ(FormatExportResult(summary),
              "Exported 2 presets and 1 sample as WAV in \"samples\".\n3 samples could not be written.");
}

TEST_F(PresetExport, UnstartableExports) {
    // An empty path gets the same answer as a folder that has gone.
    for (const fs::path& missing : {fs::path(), chosen.path() / "gone"}) {
        ExportSummary summary;
        std::string message;
        ExportPresetsToFolder(summary, missing, message);
        EXPECT_EQ(message, "Selected folder no longer exists.");
    }
    // A plain file does exist, so it passes that check and fails only when the export folder is to
    // be made inside it.
    test::WriteBytes(chosen.path() / "file", "x");
    ExportSummary summary;
    std::string message;
    ExportPresetsToFolder(summary, chosen.path() / "file", message);
    EXPECT_EQ(message, "Could not create the destination folder.");
}

TEST_F(PresetExport, UnwritablePresetsAreCountedAndTheRestGoesOn) {
    PutInLibrary("A.json", test::BarePresetText());
    PutInLibrary("Kit/B.json", test::StatePresetText({"Kick"}));
    PutInLibrary("Kit/C.json", test::BarePresetText());
    // Blocks the copies of B and C, but B's sample goes to "samples/Kit" and is still written. A
    // preset's failure does not hold back its samples.
    test::WriteBytes(ExportFolder() / "Kit", "a file where the folder goes");
    const ExportSummary summary = Run();
    EXPECT_EQ(summary.exported, 1);
    EXPECT_EQ(summary.failed, 2);
    EXPECT_EQ(summary.samples_written, 1);
    EXPECT_EQ(FormatExportResult(summary),
              "Exported 1 preset and 1 sample as WAV in \"samples\".\n2 presets could not be written.");
}

TEST(ExportResultText, Forms) {
    // The values are exported, failed and samples written, in that order. With no preset exported
    // or failed the short text is used, whatever the sample count; a single failure is enough for
    // the full form.
    EXPECT_EQ(FormatExportResult({0, 0, 5}), "No presets to export yet.");
    EXPECT_EQ(FormatExportResult({0, 1, 0}),
              "Exported 0 presets and 0 samples as WAV in \"samples\".\n1 preset could not be written.");
    EXPECT_EQ(FormatExportResult({2, 0, 1}), "Exported 2 presets and 1 sample as WAV in \"samples\".");
}

TEST(ExportThenImport, GivesBackTheSamePresets) {
    test::TempFolder chosen;
    Tree library;
    {
        // The first library lives only in this block, so the import below starts from an empty
        // one. The exported folder and the recorded tree are declared outside because they must
        // outlast it.
        test::TemporaryUserData first;
        for (const auto& [name, bytes] : Tree{{"Drums.json", test::StatePresetText({"Kick", "Snare", "kick"})},
                                              {"Bass%2FSub.json", test::BarePresetText()},
                                              {"Keys/Organ.json", test::StatePresetText({"Organ"})},
                                              {"Keys/Piano.json", test::BarePresetText("Piano")}}) {
            test::WriteBytes(PresetsRootPath() / name, bytes);
        }
        library = test::TreeContents(PresetsRootPath());
        ExportSummary summary;
        std::string message;
        ExportPresetsToFolder(summary, chosen.path(), message);
        ASSERT_EQ(summary.exported, 4);
    }
    test::TemporaryUserData second;
    ImportSummary summary;
    std::string message;
    // The import is given the chosen folder, one level above the export folder. The one folder
    // created is "Keys": "Bass%2FSub.json" remains a single file with an encoded slash, and
    // neither the export folder nor "samples" turns into a library folder.
    ImportAllPresetsFromFolder(summary, chosen.path(), "", message);
    EXPECT_EQ(message, "");
    EXPECT_EQ(FormatImportResult(summary), "Imported 4 presets.\nCreated 1 folder.");
    EXPECT_EQ(test::TreeContents(PresetsRootPath()), library);
}

}  // namespace
}  // namespace zelk
