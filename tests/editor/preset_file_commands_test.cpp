/*
 * Runs the import and export commands for preset files with a fake chooser, which records each
 * request and returns a prepared path, and fake messages, which collect the alerts. A test
 * prepares files and the chooser's answer, runs a command, and compares the request, the exact
 * alert text and the files afterwards. An empty answer stands for a cancelled dialog and must
 * leave no trace, while a failure has to be reported in one alert.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/preset_json.h"
#include "library/preset_library.h"
#include "tests/editor/editor_fixture.h"
#include "ui/editor/preset_file_commands.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;
using vst3::FileChooserMode;
using Strings = std::vector<std::string>;

// Holds no samples, so an export reports zero WAV files. The master value is the mark by which a
// loaded preset is recognised.
std::string PresetNamed(const std::string& name, std::int32_t master) {
    PresetRecord record;
    record.preset_name = name;
    record.master_output_db = master;
    return PresetToJsonText(record);
}

class PresetFileCommands : public EditorTest {
protected:
    FakeChooser& chooser() { return editor.chooser; }
    FakeMessages& messages() { return editor.messages; }
    // Clears the list at the end so that the next command is counted from zero. A failed ASSERT
    // leaves only this helper, not the calling test, and then the old alerts remain.
    void ExpectOneAlert(const std::string& title, const std::string& message) {
        ASSERT_EQ(messages().alerts.size(), 1u);
        EXPECT_EQ(messages().alerts[0].title, title);
        EXPECT_EQ(messages().alerts[0].message, message);
        messages().alerts.clear();
    }
};

TEST_F(PresetFileCommands, ExportCurrentProposesTheEscapedNameAndReplacesTheFile) {
    struct Case {
        const char* presetName;
        const char* proposed;
    };
    // An empty name falls back to "preset", a slash is escaped as in the library, and leading
    // dashes are passed on unchanged.
    for (const Case& c : {Case{"", "preset.json"}, Case{"A/B", "A%2FB.json"}, Case{"--help", "--help.json"}}) {
        core().Document().samplerDocument.preset_name = c.presetName;
        // Emptied each round, so that index 0 is the request of this round.
        chooser().requests.clear();
        vst3::RunExportCurrentPresetDialog(core());
        ASSERT_EQ(chooser().requests.size(), 1u);
        const vst3::FileChooserRequest& request = chooser().requests[0];
        EXPECT_EQ(request.mode, FileChooserMode::kSaveFile);
        EXPECT_EQ(request.title, "Export current preset");
        EXPECT_EQ(request.defaultFileName, c.proposed);
        EXPECT_EQ(request.fileTypeDescription, "Zelk Sample Preset");
        EXPECT_EQ(request.fileTypeExtension, "json");
    }
    EXPECT_TRUE(messages().alerts.empty());  // cancelled: nothing shown

    core().Document().samplerDocument.preset_name = "Mine";
    const fs::path target = scratch.path() / "out.json";
    WriteBytes(target, "old");
    chooser().answer = target.string();
    vst3::RunExportCurrentPresetDialog(core());
    // The export writes the whole serialized document over the old content. It is a copy only: the
    // document keeps its name, and the library folder is not even created.
    EXPECT_EQ(ReadText(target), core().Document().SerializeDocument());
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "Mine");
    EXPECT_FALSE(fs::exists(PresetsRoot()));
    EXPECT_TRUE(messages().alerts.empty());

    // A regular file stands where the path needs a folder, so the write must fail without any
    // change to permissions.
    WriteBytes(scratch.path() / "file", "x");
    chooser().answer = (scratch.path() / "file" / "out.json").string();
    vst3::RunExportCurrentPresetDialog(core());
    ExpectOneAlert("Export preset", "Could not save the file.");
}

TEST_F(PresetFileCommands, NoChooserOrAnEmptyChoiceDoesNothing) {
    chooser().answer = "";
    vst3::RunExportCurrentPresetDialog(core());
    vst3::RunExportAllPresetsDialog(core());
    vst3::RunImportOnePresetDialog(core());
    vst3::ImportAllPresetsTo(core(), "");
    // The first four calls asked the chooser once each. Without a chooser the next two must return
    // quietly even though a usable answer is ready, so the count stays at four.
    core().Services().chooser = nullptr;
    chooser().answer = scratch.path().string();
    vst3::RunExportAllPresetsDialog(core());
    vst3::ImportAllPresetsTo(core(), "");
    EXPECT_EQ(chooser().requests.size(), 4u);
    EXPECT_TRUE(messages().alerts.empty());
}

TEST_F(PresetFileCommands, ExportAllReportsTheSummaryOrWhyItCouldNotStart) {
    WriteBytes(PresetsRoot() / "One.json", PresetNamed("One", 1));
    chooser().answer = scratch.path().string();
    vst3::RunExportAllPresetsDialog(core());
    EXPECT_EQ(chooser().requests.at(0).mode, FileChooserMode::kChooseFolder);
    EXPECT_EQ(chooser().requests.at(0).title, "Export all presets");
    ExpectOneAlert("Export presets", "Exported 1 preset and 0 samples as WAV in \"samples\".");
    // Presets go into a subfolder of the chosen folder, with their text unchanged.
    EXPECT_EQ(ReadText(scratch.path() / "Zelk Sample Presets" / "One.json"), PresetNamed("One", 1));

    chooser().answer = (scratch.path() / "gone").string();
    vst3::RunExportAllPresetsDialog(core());
    ExpectOneAlert("Export presets", "Could not export presets. Selected folder no longer exists.");
}

TEST_F(PresetFileCommands, ImportOneStoresUnderAFreeNameAndLoadsIt) {
    // Differs from the imported file name only in case, which already counts as taken, so the
    // import moves to a free name instead of replacing the user's preset.
    WriteBytes(PresetsRoot() / "bass.json", PresetNamed("bass", 0));
    const fs::path source = scratch.path() / "Bass.json";
    WriteBytes(source, PresetNamed("Inside", -7));
    chooser().answer = source.string();
    vst3::RunImportOnePresetDialog(core());
    const vst3::FileChooserRequest& request = chooser().requests.at(0);
    EXPECT_EQ(request.mode, FileChooserMode::kOpenFile);
    EXPECT_EQ(request.title, "Import one preset");
    EXPECT_EQ(request.fileTypeExtension, "json");
    ExpectOneAlert("Import preset", "Preset imported as \"Bass (imported)\" (name already existed).\nLoaded now.");
    // The file is stored unchanged, with "Inside" still in it. The document takes its name from
    // the new file name, so the two differ on purpose.
    EXPECT_EQ(ReadText(PresetsRoot() / "Bass (imported).json"), PresetNamed("Inside", -7));
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "Bass (imported)");
    EXPECT_EQ(core().Document().samplerDocument.master_output_db, -7);
}

TEST_F(PresetFileCommands, ImportOneRefusalLeavesTheDocument) {
    const fs::path source = scratch.path() / "Newer.json";
    // The unknown version is refused before anything is stored, so both the library and the
    // document stay as they were.
    WriteBytes(source, R"({"slots":[],"version":"v2"})");
    core().Document().samplerDocument.preset_name = "Kept";
    chooser().answer = source.string();
    vst3::RunImportOnePresetDialog(core());
    ExpectOneAlert("Import preset",
                   "Could not import preset. This preset was created with a newer version of Zelk Sample and can't "
                   "be imported by this version.");
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "Kept");
    EXPECT_TRUE(CollectLibraryPresets("").empty());
}

TEST_F(PresetFileCommands, ImportAllAsksForTheDestinationThenTheSource) {
    WriteBytes(scratch.path() / "src" / "Top.json", PresetNamed("Top", 0));
    WriteBytes(scratch.path() / "src" / "Kit" / "deep" / "Snare.json", PresetNamed("Snare", 0));
    // Only the prompt appears at first; the chooser must wait until a destination has been typed.
    vst3::RunImportAllPresetsDialog(core());
    EXPECT_EQ(messages().promptTitle,
              "Import all presets|Destination folder (leave empty for Home, which mirrors the source's subfolders "
              "as library folders):|Continue|");
    EXPECT_FALSE(messages().promptNeedsText);
    EXPECT_TRUE(chooser().requests.empty());

    chooser().answer = (scratch.path() / "src").string();
    // Blank text counts as empty and selects Home.
    messages().Type("   ");
    ASSERT_EQ(chooser().requests.size(), 1u);
    EXPECT_EQ(chooser().requests[0].mode, FileChooserMode::kChooseFolder);
    EXPECT_EQ(chooser().requests[0].title, "Import all presets");
    ExpectOneAlert("Import presets", "Imported 2 presets.\nCreated 1 folder.");
    // Home mirrors only the first level of subfolders: Kit/deep/Snare.json ends up in Kit, which
    // is why one folder is created and not two.
    EXPECT_EQ(CollectLibraryPresets(""), Strings{"Top"});
    EXPECT_EQ(CollectLibraryPresets("Kit"), Strings{"Snare"});

    // A named destination takes the presets from every level into that one folder, after its name
    // has been cleaned like that of a new folder.
    vst3::ImportAllPresetsTo(core(), " .my/kit ");
    ExpectOneAlert("Import presets", "Imported 2 presets.\nCreated 1 folder.");
    EXPECT_EQ(CollectLibraryPresets("-my-kit"), (Strings{"Snare", "Top"}));
}

TEST_F(PresetFileCommands, ImportAllRefusals) {
    chooser().answer = (scratch.path() / "gone").string();
    // Reserved names are compared without regard to case or surrounding spaces, and the message
    // shows the trimmed name. The check comes before the chooser, so the user is not asked for a
    // source in vain.
    for (const char* typed : {"home", " Factory "}) {
        vst3::ImportAllPresetsTo(core(), typed);
        ExpectOneAlert("Import presets", "\"" + std::string(typed == std::string("home") ? "home" : "Factory") +
                                             "\" is a reserved name.");
    }
    EXPECT_TRUE(chooser().requests.empty());

    // Home is allowed, so this call reaches the chooser and fails only on the missing source
    // folder.
    vst3::ImportAllPresetsTo(core(), "");
    ExpectOneAlert("Import presets", "Could not import presets. Selected folder no longer exists.");

    fs::create_directories(scratch.path() / "empty");
    chooser().answer = (scratch.path() / "empty").string();
    vst3::ImportAllPresetsTo(core(), "");
    ExpectOneAlert("Import presets", "No preset JSON files found.");
}

}  // namespace
}  // namespace zelk::test
