// The editor core's browsers over a copy of the shipped factory content:
// the folders and presets are listed and load, and no command writes to
// or deletes from them.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "library/user_folders.h"
#include "tests/editor/editor_fixture.h"
#include "tests/factory/factory_paths.h"
#include "ui/editor/wav_export_commands.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> RowNames(const std::vector<vst3::BrowserRow>& rows) {
    std::vector<std::string> names;
    for (const vst3::BrowserRow& row : rows) names.push_back(row.name);
    return names;
}

// Returns the first match, or -1 when no row has that name.
int RowOf(const std::vector<vst3::BrowserRow>& rows, const std::string& name) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Maps each file's relative path to its bytes, so a file added, removed, renamed or altered makes
// two results differ. Folders are not recorded, so an empty one goes unnoticed.
std::map<std::string, std::string> Contents(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadText(entry.path());
    }
    return files;
}

// Points the process-wide factory folder at a private copy for the length of one test and
// remembers the copy's contents, against which a test can compare at its end.
class FactoryBrowsersTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // A copy, so that a failing guard cannot damage the built bundle.
        resources_ = scratch.path() / "Resources";
        // fs::copy does not create missing parent folders, so this one has to exist first.
        fs::create_directories(resources_);
        fs::copy(BundleResources() / "Factory", resources_ / "Factory", fs::copy_options::recursive);
        // The presets go beside the factory folder, as they lie in the bundle.
        fs::copy(BundleResources() / "Presets", resources_ / "Presets", fs::copy_options::recursive);
        // Has to be read before the next line overwrites it, or TearDown could not restore it.
        saved_ = FactoryFolderStorage();
        FactoryFolderStorage() = resources_ / "Factory";
        before_ = Contents(resources_);
    }
    // The setting outlives the test; left alone, later tests in the same process would look for
    // factory content in this test's scratch copy.
    void TearDown() override { FactoryFolderStorage() = saved_; }

    fs::path resources_;
    fs::path saved_;
    std::map<std::string, std::string> before_;
};

TEST_F(FactoryBrowsersTest, SampleBrowserListsTheFactoryFoldersAndLoadsTheirSamples) {
    core().SampleBrowser().RefreshLoadDialog();
    ASSERT_FALSE(editor.sampleDialog.folderRows.empty());
    EXPECT_EQ(editor.sampleDialog.folderRows[0].name, "Factory");
    // Compared as a whole, so the order of the folders counts as well as their names.
    EXPECT_EQ(RowNames(editor.sampleDialog.fileRows), (std::vector<std::string>{"Bass", "Drums", "Keys", "Textures"}));
    // On a folder row this command opens the folder instead of loading a sample. It replaces the
    // file rows, so the row of the kick can be looked up only afterwards.
    core().SampleBrowser().LoadSampleFromDialog(RowOf(editor.sampleDialog.fileRows, "Drums"));
    EXPECT_EQ(editor.sampleDialog.pathText, "Drums");
    const int kick = RowOf(editor.sampleDialog.fileRows, "Kick.wav");
    // Stops here if the row is missing, since -1 would be passed on as a row; the message lists
    // what was found.
    ASSERT_GE(kick, 0) << ::testing::PrintToString(RowNames(editor.sampleDialog.fileRows));
    EXPECT_EQ(editor.sampleDialog.fileRows.size(), 6u);
    core().SampleBrowser().LoadSampleFromDialog(kick);
    EXPECT_TRUE(editor.messages.alerts.empty());
    // The record keeps the name without its extension.
    EXPECT_EQ(core().SelectedSlotRecord().display_file_name, "Kick");
    EXPECT_GT(core().SelectedSlotRecord().sample_length_smpl, 0);
}

TEST_F(FactoryBrowsersTest, PresetBrowserListsAndLoadsTheFactoryPresets) {
    core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    ASSERT_EQ(editor.presetBrowser.folderRows.back().name, "Factory");
    // The factory folder is the last row, as checked just above, so its index is the size less
    // one.
    core().PresetBrowser().SelectPresetFolder(static_cast<int>(editor.presetBrowser.folderRows.size()) - 1);
    ASSERT_TRUE(core().PresetBrowser().State().factoryPresetsSelected);
    const std::vector<std::string> names = RowNames(editor.presetBrowser.fileRows);
    EXPECT_EQ(names.size(), 8u);
    const int acid = RowOf(editor.presetBrowser.fileRows, "Acid Line");
    ASSERT_GE(acid, 0) << ::testing::PrintToString(names);
    core().PresetBrowser().LoadPresetFromBrowser(acid);
    EXPECT_TRUE(editor.messages.alerts.empty());
    // One load has to bring both halves of the document: the sampler's slots and the sequencer
    // with its chord presets.
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "Acid Line");
    EXPECT_EQ(core().Document().samplerDocument.slots[0].display_file_name, "Round Bass");
    EXPECT_TRUE(core().Document().sequencerAttached);
    EXPECT_GE(core().Document().sequencerDocument.chordPresets.size(), 2u);
}

TEST_F(FactoryBrowsersTest, NoCommandChangesTheFactoryContent) {
    core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    core().PresetBrowser().SelectPresetFolder(static_cast<int>(editor.presetBrowser.folderRows.size()) - 1);
    for (std::size_t row = 0; row < core().PresetBrowser().State().presetEntries.size(); ++row) {
        core().PresetBrowser().DeletePresetFromBrowser(static_cast<int>(row));
        // Answers a question the command may have raised, so that a deletion is not held back
        // merely for want of a confirmation.
        editor.messages.Confirm();
    }
    core().PresetBrowser().SetMode(vst3::kPresetBrowserSave);
    // An existing factory name, so a save that got through would show as changed bytes.
    editor.presetBrowser.nameField = "Acid Line";
    core().PresetBrowser().SavePresetFromBrowser();
    core().PresetBrowser().SavePresetFromBrowser();  // the overwrite question answered

    // Three frames are far shorter than the real kick, so writing them over the file named below
    // could not go unnoticed.
    core().SelectedSlotRecord().sample_data = MonoWav({1, 2, 3}, 32000);
    editor.chooser.answer = (resources_ / "Factory" / "Drums" / "Kick.wav").string();
    vst3::RunSaveSlotSampleAsWavDialog(core());
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the bytes of every file on a
    // failure.
    EXPECT_TRUE(Contents(resources_) == before_);
}

}  // namespace
}  // namespace zelk::test
