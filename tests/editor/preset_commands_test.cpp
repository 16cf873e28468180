/*
 * Drives the preset browser commands against real files in a scratch area and checks the outcome
 * on disk, in the document and in the view state. A test writes presets, refreshes the browser so
 * that they become rows, then acts through a row index or the name field; a file written later has
 * no row until the next refresh. An overwrite is confirmed by saving the same name a second time,
 * while folder creation and deletions wait for an answer given through the fake messages. A second
 * fixture adds factory presets, which can be browsed and loaded but not changed.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "document/preset_json.h"
#include "document/sequencer_json_writer.h"
#include "document/state_document.h"
#include "library/file_names.h"
#include "library/user_folders.h"
#include "tests/document/sequencer_fixture.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/platform_skips.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;
using vst3::kPresetBrowserSave;

// Puts a short sample in slot 1 and in no other slot, so one load pushes exactly one sample and
// the tests can count loads through PushedSamples().
std::string PresetText(const std::string& name, std::int32_t master = 0) {
    PresetRecord record;
    record.preset_name = name;
    record.master_output_db = master;
    record.slots[1].sample_data = EncodeWav16Mono(std::vector<std::int16_t>(64, 1000), 32000);
    return PresetToJsonText(record);
}

// The track count is the mark by which a test tells which sequencer ended up in the document.
std::string SequencerText(int tracks) {
    SequencerDocument sequencer;
    for (int i = 0; i < tracks; ++i) sequencer.tracks.push_back(MakeFullTrack(i));
    return SequencerToJsonText(sequencer);
}

class PresetCommandsTest : public EditorTest {
protected:
    // The mode is set before the refresh because the folder rows depend on it: save mode lists no
    // factory row. The name goes straight into the field, untrimmed and uncut, so the save command
    // has to do that work itself.
    void OpenForSaving(const std::string& name) {
        core().PresetBrowser().SetMode(kPresetBrowserSave);
        core().PresetBrowser().RefreshPresetBrowser(true);
        editor.presetBrowser.nameField = name;
    }
};

TEST_F(PresetCommandsTest, SavingOverACaseVariantAsksFirstThenLeavesOneFile) {
    // The stored name differs from the typed one only in case, which counts as the same preset
    // even on a file system that would accept both files.
    WriteBytes(PresetsRoot() / "Bass.json", PresetText("Bass"));
    OpenForSaving("bass");

    // The first call only arms the question; the unchanged listing shows that nothing has been
    // written yet.
    core().PresetBrowser().SavePresetFromBrowser();
    EXPECT_TRUE(editor.presetBrowser.overwriteQuestion);
    EXPECT_EQ(NamesIn(PresetsRoot()), std::vector<std::string>{"Bass.json"});

    // Repeating the save with the same name is the confirmation. One file must remain under the
    // new spelling: a plain write could leave two files on a case-sensitive system, or the old
    // spelling on a case-insensitive one.
    core().PresetBrowser().SavePresetFromBrowser();
    EXPECT_EQ(NamesIn(PresetsRoot()), std::vector<std::string>{"bass.json"});
    EXPECT_FALSE(core().PresetBrowser().State().overwritePending);
    EXPECT_FALSE(editor.presetBrowser.open);
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "bass");
    // The replaced file was a bare preset; a save writes a full state document.
    EXPECT_EQ(ClassifyStateDocument(ReadText(PresetsRoot() / "bass.json")), StateDocumentKind::kStateDocument);
}

TEST_F(PresetCommandsTest, TheOverwriteQuestionHoldsOnlyForTheNameItWasAskedFor) {
    WriteBytes(PresetsRoot() / "Bass.json", PresetText("Bass"));
    WriteBytes(PresetsRoot() / "Kick.json", PresetText("Kick"));
    OpenForSaving("bass");
    core().PresetBrowser().SavePresetFromBrowser();
    ASSERT_TRUE(core().PresetBrowser().State().overwritePending);

    // This name collides too, so it needs a question of its own. With a free name the save would
    // go straight through and show nothing about the answer meant for "bass".
    editor.presetBrowser.nameField = "kick";
    core().PresetBrowser().SavePresetFromBrowser();
    EXPECT_EQ(ReadText(PresetsRoot() / "Kick.json"), PresetText("Kick"));
    EXPECT_EQ(NamesIn(PresetsRoot()), (std::vector<std::string>{"Bass.json", "Kick.json"}));

    // The call before armed the question for "kick", so this one replaces that file and leaves
    // Bass.json alone.
    core().PresetBrowser().SavePresetFromBrowser();
    EXPECT_EQ(NamesIn(PresetsRoot()), (std::vector<std::string>{"Bass.json", "kick.json"}));
}

TEST_F(PresetCommandsTest, AFailedWriteKeepsTheOldPresetAndTheQuestion) {
    ZELK_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    WriteBytes(PresetsRoot() / "Bass.json", PresetText("Bass"));
    OpenForSaving("bass");
    core().PresetBrowser().SavePresetFromBrowser();
    {
        // The limit holds only inside this block. The confirmed save fails under it, and the
        // checks below run with normal file access again.
        const test::FileSizeLimit diskFull(1);
        core().PresetBrowser().SavePresetFromBrowser();
    }
    EXPECT_EQ(ReadText(PresetsRoot() / "Bass.json"), PresetText("Bass"));
    EXPECT_FALSE(fs::exists(PresetsRoot() / "bass.json"));
    // The question stays armed and the browser open, so the user can try the same name again
    // without starting over.
    EXPECT_TRUE(core().PresetBrowser().State().overwritePending);
    EXPECT_TRUE(editor.presetBrowser.open);
}

TEST_F(PresetCommandsTest, SavingCutsTheNameAtACharacterAndRecreatesARemovedFolder) {
    fs::create_directories(PresetsRoot() / "Drums");
    OpenForSaving("");
    // Row 0 is Home, so the first user folder is row 1.
    core().PresetBrowser().SelectPresetFolder(1);
    ASSERT_EQ(core().PresetBrowser().State().selectedPresetFolder, "Drums");
    // The folder vanishes without a refresh, so the selection still names it.
    fs::remove_all(PresetsRoot() / "Drums");

    core().PresetBrowser().SavePresetFromBrowser();  // an empty name does nothing
    // The empty name has to be refused before the folder is recreated, or a save that does nothing
    // would still leave a folder behind.
    EXPECT_FALSE(fs::exists(PresetsRoot() / "Drums"));

    // 29 ASCII bytes, then a two-byte character that would end at byte 31.
    const std::string name = std::string(29, 'a') +
                             "\xC3\xA4"
                             "b";
    // The spaces must go before the length is measured: counted in, the two leading ones would
    // leave room for only 28 letters. In the name above, the final b has its own literal because b
    // is a hex digit and would otherwise be read as part of the escape before it.
    editor.presetBrowser.nameField = "  " + name + " ";
    core().PresetBrowser().SavePresetFromBrowser();
    // The limit is 30 bytes. After 29 letters, byte 30 is the first half of the two-byte
    // character, so the cut moves back to 29 and no broken UTF-8 reaches the file name or the
    // document.
    const std::string expected = std::string(29, 'a');
    EXPECT_EQ(NamesIn(PresetsRoot() / "Drums"), std::vector<std::string>{expected + ".json"});
    EXPECT_EQ(core().Document().samplerDocument.preset_name, expected);
}

TEST_F(PresetCommandsTest, LoadingNamesThePresetAfterItsFileAndPushesIt) {
    // A slash cannot stand in a file name and is stored as %2F. The loaded preset is named after
    // the decoded file name, and the name inside the file is ignored.
    const fs::path file = scratch.path() / "My%2FKit.json";
    WriteBytes(file, PresetText("Something else", -6));
    ASSERT_TRUE(vst3::LoadPresetFile(core(), file));
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "My/Kit");
    EXPECT_EQ(core().Document().samplerDocument.master_output_db, -6);
    ASSERT_EQ(PushedSamples().size(), 1u);
    EXPECT_EQ(PushedSamples()[0].slot, 1);
    // An untouched history has one entry, so two means that the load added exactly one.
    EXPECT_EQ(core().History().Size(), 2u);  // one step of its own
    EXPECT_EQ(editor.views.topBarRefreshes, 1);
    EXPECT_FALSE(vst3::LoadPresetFile(core(), scratch.path() / "missing.json"));

    if (kByteFileNames) {  // a name that is not UTF-8 exists on Linux only
        // The byte FE cannot occur in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, so the
        // preset name remains valid text.
        const fs::path odd = scratch.path() / "Kit\xFE.json";
        WriteBytes(odd, PresetText("x"));
        ASSERT_TRUE(vst3::LoadPresetFile(core(), odd));
        EXPECT_EQ(core().Document().samplerDocument.preset_name, "Kit\xEF\xBF\xBD");
    }
}

TEST_F(PresetCommandsTest, WhatAFileHoldsDecidesWhatALoadChanges) {
    // The starting point is a sequencer of two tracks that is attached but switched off, so both a
    // replaced sequencer and a changed switch show up.
    core().Document().keptSequencerText = SequencerText(2);
    ASSERT_TRUE(core().Document().LoadSequencerDocument());
    core().Document().useSequencer = false;
    // Restored before each case, since the case with three tracks would otherwise leak into the
    // next one.
    const SequencerDocument before = core().Document().sequencerDocument;

    struct Case {
        const char* what;
        std::string text;
        // The expected return value of LoadPresetFile, which follows the sampler part alone: the
        // last case returns false although its flag is taken over.
        bool applied;
        bool useSequencerAfter;
        size_t tracksAfter;
    };
    const std::string otherVersion = R"({"slots": [], "version": "v2"})";
    // A bare preset leaves the sequencer and its switch alone. A readable sequencer without a flag
    // replaces the two tracks and switches itself on. An unreadable one keeps the old tracks, and
    // the flag false leaves the switch off. In the last case the preset is refused, yet its flag
    // true still switches the kept sequencer on.
    const Case cases[] = {
        {"bare preset", PresetText("x"), true, false, 2},
        {"state document without flag", StateDocumentToJsonText(PresetText("x"), SequencerText(3), std::nullopt), true,
         true, 3},
        {"unreadable sequencer part", StateDocumentToJsonText(PresetText("x"), R"({"tracks": 5})", false), true, false,
         2},
        {"other version, no sequencer", StateDocumentToJsonText(otherVersion, std::nullopt, true), false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core().Document().sequencerDocument = before;
        core().Document().sequencerAttached = true;
        core().Document().useSequencer = false;
        // The file is named Loaded, so the preset name afterwards tells whether the sampler part
        // was applied or left as it was.
        core().Document().samplerDocument.preset_name = "Kept";
        const fs::path file = scratch.path() / "Loaded.json";
        WriteBytes(file, c.text);
        EXPECT_EQ(vst3::LoadPresetFile(core(), file), c.applied);
        EXPECT_EQ(core().Document().useSequencer, c.useSequencerAfter);
        EXPECT_TRUE(core().Document().sequencerAttached);
        EXPECT_EQ(core().Document().sequencerDocument.tracks.size(), c.tracksAfter);
        EXPECT_EQ(core().Document().samplerDocument.preset_name, c.applied ? "Loaded" : "Kept");
    }
}

TEST_F(PresetCommandsTest, ASecondClickWithin350MsClosesTheBrowserWithoutLoadingAgain) {
    WriteBytes(PresetsRoot() / "A.json", PresetText("A"));
    WriteBytes(PresetsRoot() / "B.json", PresetText("B"));
    core().PresetBrowser().RefreshPresetBrowser(true);
    ASSERT_EQ(core().PresetBrowser().State().presetEntries.size(), 2u);
    // Sets the fake clock before the click, so the interval between two clicks is exact and no
    // test has to wait.
    const auto click = [&](int row, double at) {
        editor.nowMs = at;
        core().PresetBrowser().LoadPresetFromBrowser(row);
    };

    click(0, 1000);
    EXPECT_EQ(PushedSamples().size(), 1u);
    // 1349 - 1000 = 349 ms, just inside the window. The click closes the browser, and the count of
    // pushed samples stays at one.
    click(0, 1349);
    EXPECT_EQ(PushedSamples().size(), 1u);
    EXPECT_FALSE(editor.presetBrowser.open);

    // The pair of clicks closed the browser; it is opened by hand so that the last check can show
    // that the later clicks leave it open.
    editor.presetBrowser.open = true;
    click(1, 1400);
    // Only 100 ms after the click on row 1, but a pair needs the same row twice. Both clicks load,
    // which takes the count from one to three.
    click(0, 1500);  // another row within 350 ms loads
    EXPECT_EQ(PushedSamples().size(), 3u);
    // 1850 - 1500 = 350 ms, so the window excludes its upper end and this counts as a new first
    // click.
    click(0, 1850);  // the same row 350 ms later loads again
    EXPECT_EQ(PushedSamples().size(), 4u);
    EXPECT_TRUE(editor.presetBrowser.open);
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "A");
}

TEST_F(PresetCommandsTest, UpAndDownStepThroughThePresetsWithoutWrapping) {
    core().PresetBrowser().RefreshPresetBrowser(true);
    // With an empty list there is nothing to step to, and the result is false.
    EXPECT_FALSE(core().PresetBrowser().StepPresetSelection(1));
    WriteBytes(PresetsRoot() / "A.json", PresetText("A"));
    WriteBytes(PresetsRoot() / "B.json", PresetText("B"));
    core().PresetBrowser().RefreshPresetBrowser(false);

    EXPECT_TRUE(core().PresetBrowser().StepPresetSelection(-1));  // no current preset: Up takes the last
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "B");
    EXPECT_TRUE(core().PresetBrowser().StepPresetSelection(-1));
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "A");
    // Already at the first preset: the step stays on A instead of wrapping to B, and still returns
    // true.
    EXPECT_TRUE(core().PresetBrowser().StepPresetSelection(-1));
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "A");
    EXPECT_TRUE(editor.presetBrowser.open);
    // Stepping records no click, so a real click soon afterwards is not taken for the second of a
    // pair.
    EXPECT_TRUE(core().PresetBrowser().State().lastPresetClickName.empty());
}

TEST_F(PresetCommandsTest, ClickingARowInSaveModeTakesItsNameAndClearsTheQuestion) {
    WriteBytes(PresetsRoot() / "Lead.json", PresetText("Lead"));
    OpenForSaving("lead");
    core().PresetBrowser().SavePresetFromBrowser();
    ASSERT_TRUE(editor.presetBrowser.overwriteQuestion);
    // In save mode a row fills the name field instead of loading, hence no pushed samples. The
    // armed question belonged to "lead"; it is cleared with the change of name, so saving over
    // Lead has to ask again.
    core().PresetBrowser().LoadPresetFromBrowser(0);
    EXPECT_EQ(editor.presetBrowser.nameField, "Lead");
    EXPECT_FALSE(editor.presetBrowser.overwriteQuestion);
    EXPECT_FALSE(core().PresetBrowser().State().overwritePending);
    EXPECT_TRUE(PushedSamples().empty());
}

// The unit is chosen before rounding: 999999 is below a million, stays in KB and rounds to 1000
// KB, while 1000000 becomes 1.0 MB. KB values are rounded to whole numbers (499 gives 0, 1400
// gives 1) and MB values show one decimal.
TEST(PresetSizeText, UnitsOfAThousand) {
    struct Case {
        std::uint64_t bytes;
        const char* text;
    } const cases[] = {
        {0, "0 KB"}, {499, "0 KB"}, {1400, "1 KB"}, {999999, "1000 KB"}, {1000000, "1.0 MB"}, {12345678, "12.3 MB"},
    };
    for (const Case& c : cases) EXPECT_EQ(vst3::PresetSizeTextFor(c.bytes), c.text) << c.bytes;
}

TEST_F(PresetCommandsTest, TheSizeEstimateCountsTextSamplesAndTheKeptSequencer) {
    // No slot holds a sample and no sequencer text is kept, so the estimate equals the length of
    // the preset text.
    const std::string empty = core().PresetSize().Text(core().Document());
    const std::size_t jsonBytes = PresetToJsonText(core().Document().samplerDocument).size();
    EXPECT_EQ(empty, vst3::PresetSizeTextFor(jsonBytes));

    SlotRecord& slot = core().Document().samplerDocument.slots[0];
    slot.sample_id = "x";
    // Base64 turns each started group of three bytes into four characters: 899999 bytes make
    // 300000 groups, the last one padded.
    slot.sample_data.assign(899999, 0);  // base64: 1,200,000 bytes
    // The encoded length is added as a number, so the JSON measured here must leave the sample
    // data out or it would count twice.
    const std::uint64_t withSample = 1200000 + PresetToJson(core().Document().samplerDocument, false).dump(4).size();
    EXPECT_EQ(core().PresetSize().Text(core().Document()), vst3::PresetSizeTextFor(withSample));
    // The cache key joins the id and byte count of the seven slots. Text() measures again when
    // this key changes.
    EXPECT_EQ(core().PresetSize().Key(), "x:899999;:0;:0;:0;:0;:0;");

    // The kept sequencer is not part of the key, so the change goes unnoticed until Forget() drops
    // the cached text. 200000 bytes are enough to move the figure shown with one decimal.
    core().Document().keptSequencerText = std::string(200000, ' ');
    EXPECT_EQ(core().PresetSize().Text(core().Document()), vst3::PresetSizeTextFor(withSample));  // cached: same key
    core().PresetSize().Forget();
    EXPECT_EQ(core().PresetSize().Text(core().Document()), vst3::PresetSizeTextFor(withSample + 200000));
}

TEST_F(PresetCommandsTest, CreatingAFolderCleansTheNameAndSelectsIt) {
    core().PresetBrowser().RefreshPresetBrowser(true);
    core().PresetBrowser().CreatePresetFolder();
    EXPECT_EQ(editor.messages.promptTitle, "New folder|Folder name:|Create|");
    EXPECT_TRUE(editor.messages.promptNeedsText);
    // Surrounding spaces are dropped, and the leading dot and the slash become dashes, so the
    // result is one visible folder and not a path.
    editor.messages.Type(" .drums/kit ");
    EXPECT_TRUE(fs::is_directory(PresetsRoot() / "-drums-kit"));
    EXPECT_EQ(core().PresetBrowser().State().selectedPresetFolder, "-drums-kit");
    EXPECT_EQ(editor.presetBrowser.selectedFolderRow, 1);

    // A folder may be called Home like the fixed first row, as that row is identified by an empty
    // folder name.
    core().PresetBrowser().CreatePresetFolder();
    editor.messages.Type("Home");
    EXPECT_TRUE(fs::is_directory(PresetsRoot() / "Home"));
    core().PresetBrowser().CreatePresetFolder();
    // White space alone leaves an empty name, and no folder is created.
    editor.messages.Type(" \t ");
    EXPECT_EQ(NamesIn(PresetsRoot()), (std::vector<std::string>{"-drums-kit", "Home"}));
}

TEST_F(PresetCommandsTest, DeletingAFolderAsksAndChecksTheListAtConfirmation) {
    // Shown as "A/B" in row 1, with Keep in row 2. The file inside makes sure that a folder with
    // contents is deleted too.
    fs::create_directories(PresetsRoot() / "A%2FB");
    fs::create_directories(PresetsRoot() / "Keep");
    WriteBytes(PresetsRoot() / "A%2FB" / "x.json", PresetText("x"));
    core().PresetBrowser().RefreshPresetBrowser(true);
    core().PresetBrowser().SelectPresetFolder(1);

    // Row 0 is Home, which cannot be deleted, and row 3 is the first one past the list. Neither
    // may even ask.
    core().PresetBrowser().DeletePresetFolder(0);
    core().PresetBrowser().DeletePresetFolder(3);
    EXPECT_FALSE(editor.messages.pendingConfirm);

    core().PresetBrowser().DeletePresetFolder(1);
    EXPECT_EQ(editor.messages.confirmTitle, "Delete folder");
    EXPECT_EQ(editor.messages.confirmMessage, "Delete folder \"A/B\" ?");
    EXPECT_EQ(editor.messages.confirmLabelText, "Delete");
    editor.messages.Confirm();
    EXPECT_EQ(NamesIn(PresetsRoot()), std::vector<std::string>{"Keep"});
    // The deleted folder was the selected one, so the selection falls back to Home, written as an
    // empty name.
    EXPECT_EQ(core().PresetBrowser().State().selectedPresetFolder, "");

    // Asked for "Keep", which left the list before the answer came.
    core().PresetBrowser().DeletePresetFolder(1);
    // The folder is away only while the list is refreshed and is back on disk before the answer.
    // So only a check against the list can stop this deletion; a check for existence would let it
    // through.
    fs::rename(PresetsRoot() / "Keep", PresetsRoot() / "Other");
    core().PresetBrowser().RefreshPresetBrowser(false);
    fs::rename(PresetsRoot() / "Other", PresetsRoot() / "Keep");
    editor.messages.Confirm();
    EXPECT_TRUE(fs::exists(PresetsRoot() / "Keep"));
}

TEST_F(PresetCommandsTest, DeletingAPresetRemovesTheFileAskedAbout) {
    WriteBytes(PresetsRoot() / "B.json", PresetText("B"));
    WriteBytes(PresetsRoot() / "C.json", PresetText("C"));
    core().PresetBrowser().RefreshPresetBrowser(true);

    core().PresetBrowser().DeletePresetFromBrowser(0);
    EXPECT_EQ(editor.messages.confirmMessage, "Delete \"B\" ?");
    // A new preset moves every row before the answer: nothing else is deleted.
    WriteBytes(PresetsRoot() / "A.json", PresetText("A"));
    core().PresetBrowser().RefreshPresetBrowser(false);
    // A now stands in row 0, where the question was asked about B. The row no longer matches the
    // name asked about, so the answer is dropped.
    editor.messages.Confirm();
    EXPECT_EQ(NamesIn(PresetsRoot()), (std::vector<std::string>{"A.json", "B.json", "C.json"}));

    // After the refresh B is in row 1; asked and confirmed with no change in between, it is
    // deleted.
    core().PresetBrowser().DeletePresetFromBrowser(1);
    editor.messages.Confirm();
    EXPECT_EQ(NamesIn(PresetsRoot()), (std::vector<std::string>{"A.json", "C.json"}));
    EXPECT_EQ(editor.presetBrowser.fileRows.size(), 2u);
}

// The factory content lies in a bundle: it is listed and loaded, never
// written to or deleted from.
class FactoryPresetsTest : public PresetCommandsTest {
protected:
    // The factory folder is process-wide state, so the old value is saved here and put back in
    // TearDown; otherwise later tests would see a scratch path. The base set-up has to run first
    // because it provides the scratch folder.
    void SetUp() override {
        PresetCommandsTest::SetUp();
        saved_ = FactoryFolderStorage();
        const fs::path resources = scratch.path() / "Resources";
        fs::create_directories(resources / "Factory");
        FactoryFolderStorage() = resources / "Factory";
        // The factory presets are found in the folder Presets beside the factory folder, not
        // inside it.
        factoryPresets_ = resources / "Presets";
        WriteBytes(factoryPresets_ / "Kits" / "Kit.json", PresetText("Kit"));
        WriteBytes(factoryPresets_ / "Init.json", PresetText("Init"));
    }
    void TearDown() override { FactoryFolderStorage() = saved_; }

    fs::path saved_;
    fs::path factoryPresets_;
};

TEST_F(FactoryPresetsTest, FactoryRowsAreWalkedAndLoadedButNeverDeleted) {
    core().PresetBrowser().RefreshPresetBrowser(true);
    ASSERT_EQ(editor.presetBrowser.folderRows.back().name, "Factory");
    // The Factory row comes last, after Home and the user's folders, so its index is taken from
    // the size of the list.
    core().PresetBrowser().SelectPresetFolder(static_cast<int>(editor.presetBrowser.folderRows.size()) - 1);
    // Folders come before files: row 0 is Kits and row 1 is Init.
    ASSERT_EQ(core().PresetBrowser().State().presetEntries.size(), 2u);
    EXPECT_TRUE(core().PresetBrowser().State().presetEntries[0].isFolder);
    EXPECT_FALSE(editor.presetBrowser.fileRows[1].deletable);

    core().PresetBrowser().DeletePresetFromBrowser(1);
    EXPECT_FALSE(editor.messages.pendingConfirm);
    core().PresetBrowser().LoadPresetFromBrowser(0);
    EXPECT_EQ(core().PresetBrowser().State().factorySubPath, std::vector<std::string>{"Kits"});
    // Same row and same clock value as the call before, yet it loads: entering a folder does not
    // count as the first click of a pair.
    core().PresetBrowser().LoadPresetFromBrowser(0);
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "Kit");

    // Saving while the factory is shown writes nothing there.
    core().PresetBrowser().SetMode(kPresetBrowserSave);
    editor.presetBrowser.nameField = "Mine";
    core().PresetBrowser().SavePresetFromBrowser();
    EXPECT_EQ(NamesIn(factoryPresets_ / "Kits"), std::vector<std::string>{"Kit.json"});
}

TEST_F(FactoryPresetsTest, NoSampleExportReplacesAFactoryFile) {
    const fs::path factorySample = FactoryFolderStorage() / "Kick.wav";
    WriteBytes(factorySample, "factory");
    core().SelectedSlotRecord().sample_data = MonoWav({1, 2, 3}, 48000);
    // The fake chooser answers as if the user had picked the factory file itself. The export must
    // refuse before it opens the file, or the old content would be lost.
    editor.chooser.answer = factorySample.string();
    vst3::RunSaveSlotSampleAsWavDialog(core());
    EXPECT_EQ(ReadText(factorySample), "factory");
    ASSERT_EQ(editor.messages.alerts.size(), 1u);
    EXPECT_EQ(editor.messages.alerts[0].title, "Save slot sample as WAV");
}

TEST_F(FactoryPresetsTest, OpeningToSaveLeavesTheFactoryAndDisarmsTheQuestion) {
    core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);
    core().PresetBrowser().SelectPresetFolder(static_cast<int>(editor.presetBrowser.folderRows.size()) - 1);
    ASSERT_TRUE(core().PresetBrowser().State().factoryPresetsSelected);
    core().PresetBrowser().OpenPresetBrowser(vst3::kPresetBrowserLoad);  // the same chip closes it
    EXPECT_FALSE(editor.presetBrowser.open);

    // An armed question, then the factory shown again, all while closed.
    WriteBytes(PresetsRoot() / "Mine.json", PresetText("Mine"));
    // Home is selected first because the name has to collide with a user preset for the question
    // to arm.
    core().PresetBrowser().SelectPresetFolder(0);
    core().PresetBrowser().SetMode(kPresetBrowserSave);
    core().PresetBrowser().RefreshPresetBrowser(false);
    editor.presetBrowser.nameField = "Mine";
    core().PresetBrowser().SavePresetFromBrowser();
    ASSERT_TRUE(core().PresetBrowser().State().overwritePending);
    // The Factory row exists only in load mode, so the mode changes back before the factory can be
    // selected. Neither SetMode nor this selection clears the question, which gives the mixed
    // state asserted below.
    core().PresetBrowser().SetMode(vst3::kPresetBrowserLoad);
    core().PresetBrowser().RefreshPresetBrowser(false);
    core().PresetBrowser().SelectPresetFolder(static_cast<int>(editor.presetBrowser.folderRows.size()) - 1);
    ASSERT_TRUE(core().PresetBrowser().State().factoryPresetsSelected);
    ASSERT_TRUE(core().PresetBrowser().State().overwritePending);
    ASSERT_FALSE(editor.presetBrowser.open);

    core().Document().samplerDocument.preset_name = std::string(40, 'n');
    // Opening for saving must clear both leftovers: the factory selection, because nothing can be
    // saved there, and the armed question, because the first save would otherwise pass as a
    // confirmation.
    core().PresetBrowser().OpenPresetBrowser(kPresetBrowserSave);
    EXPECT_TRUE(editor.presetBrowser.open);
    EXPECT_EQ(editor.presetBrowser.mode, kPresetBrowserSave);
    EXPECT_FALSE(core().PresetBrowser().State().factoryPresetsSelected);
    EXPECT_FALSE(core().PresetBrowser().State().overwritePending);
    // The field is filled with the document's preset name, cut to the same 30 bytes as a typed
    // name.
    EXPECT_EQ(editor.presetBrowser.nameField, std::string(30, 'n'));
    // A name whose 30th byte lies inside a letter is cut before that letter.
    core().PresetBrowser().OpenPresetBrowser(kPresetBrowserSave);
    ASSERT_FALSE(editor.presetBrowser.open) << "the same chip closes it";
    core().Document().samplerDocument.preset_name = std::string(29, 'n') + "\xC3\xA9";
    core().PresetBrowser().OpenPresetBrowser(kPresetBrowserSave);
    EXPECT_EQ(editor.presetBrowser.nameField, std::string(29, 'n'));
}

TEST_F(FactoryPresetsTest, SaveModeListsNoFactoryRow) {
    core().PresetBrowser().SetMode(kPresetBrowserSave);
    core().PresetBrowser().RefreshPresetBrowser(true);
    // The fixture does provide factory presets, so their missing row is due to the mode; Home
    // remains because there are no user folders.
    ASSERT_EQ(editor.presetBrowser.folderRows.size(), 1u);
    EXPECT_EQ(editor.presetBrowser.folderRows[0].name, "Home");
    EXPECT_TRUE(editor.presetBrowser.nameFieldVisible);
}

}  // namespace
}  // namespace zelk::test

namespace zelk::test {
namespace {

TEST_F(FactoryPresetsTest, AnEscapedSubfolderIsEnteredByItsOnDiskNameAndLeftByTheBackRow) {
    WriteBytes(factoryPresets_ / "Drums%2FKits" / "Deep" / "Low.json", PresetText("Low"));
    core().PresetBrowser().RefreshPresetBrowser(true);
    core().PresetBrowser().SelectPresetFolder(static_cast<int>(editor.presetBrowser.folderRows.size()) - 1);
    EXPECT_TRUE(editor.presetBrowser.showBackRow);
    // At the factory root the back row is visible but disabled, and the path is empty.
    EXPECT_FALSE(editor.presetBrowser.backEnabled);
    EXPECT_EQ(editor.presetBrowser.pathText, "");
    // Finds a row by its displayed name, so the test does not depend on the sort order. It returns
    // -1 if there is none, an index that the commands ignore.
    const auto rowNamed = [&](const std::string& name) {
        const auto& rows = editor.presetBrowser.fileRows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name) return static_cast<int>(i);
        return -1;
    };
    ASSERT_GE(rowNamed("Drums/Kits"), 0);
    core().PresetBrowser().LoadPresetFromBrowser(rowNamed("Drums/Kits"));
    core().PresetBrowser().LoadPresetFromBrowser(rowNamed("Deep"));
    // The sub-path keeps the names used on disk: decoded, "Drums/Kits" would be read as two levels
    // and the folder would not be found. Only the path shown to the user is decoded.
    EXPECT_EQ(core().PresetBrowser().State().factorySubPath, (std::vector<std::string>{"Drums%2FKits", "Deep"}));
    EXPECT_EQ(editor.presetBrowser.pathText, "Drums/Kits/Deep");
    EXPECT_TRUE(editor.presetBrowser.backEnabled);
    ASSERT_EQ(editor.presetBrowser.fileRows.size(), 1u);
    core().PresetBrowser().LoadPresetFromBrowser(0);
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "Low");

    core().PresetBrowser().PresetFolderUp();
    core().PresetBrowser().PresetFolderUp();
    EXPECT_TRUE(core().PresetBrowser().State().factorySubPath.empty());
    EXPECT_FALSE(editor.presetBrowser.backEnabled);
    core().PresetBrowser().PresetFolderUp();  // at the root: nothing
    // Seeing Init again shows that going up also rebuilt the rows, not just the path.
    EXPECT_GE(rowNamed("Init"), 0);
}

TEST_F(PresetCommandsTest, RowsBelowZeroOrPastTheListDoNothing) {
    WriteBytes(PresetsRoot() / "A.json", PresetText("A"));
    fs::create_directories(PresetsRoot() / "F");
    core().PresetBrowser().RefreshPresetBrowser(true);
    // One preset makes row 0 the only valid row, so 1 is the first index past the end.
    for (const int row : {-1, -2, 1, 99}) {
        SCOPED_TRACE(row);
        core().PresetBrowser().DeletePresetFromBrowser(row);
        core().PresetBrowser().LoadPresetFromBrowser(row);
        EXPECT_FALSE(editor.messages.pendingConfirm);
    }
    // Here 0 is Home and 1 is the folder F, so 2 is the first index past the end.
    for (const int row : {-1, 0, 2, 99}) {
        core().PresetBrowser().DeletePresetFolder(row);
        EXPECT_FALSE(editor.messages.pendingConfirm);
    }
    core().PresetBrowser().SelectPresetFolder(-1);  // Home
    EXPECT_EQ(editor.presetBrowser.selectedFolderRow, 0);
    EXPECT_EQ(NamesIn(PresetsRoot()), (std::vector<std::string>{"A.json", "F"}));
    // The history still has its single starting entry, so none of these calls loaded anything.
    EXPECT_EQ(core().History().Size(), 1u);
}

TEST_F(PresetCommandsTest, TypedNamesAreCleanedAndCutAtAWholeCharacter) {
    core().PresetBrowser().SetMode(kPresetBrowserSave);
    std::string accents = "a";  // 31 bytes: the 30th is inside the last letter
    // 1 + 15 * 2 = 31 bytes. A cut at 30 would keep half of the last letter, so 29 bytes remain:
    // the a and 14 whole letters.
    for (int i = 0; i < 15; ++i) accents += "\xC3\xA9";
    struct Case {
        std::string typed, name;
    } const cases[] = {
        {"  a/b:c  ", "a-b-c"},
        {".x", "-x"},
        {std::string(40, 'n'), std::string(30, 'n')},
        {accents, accents.substr(0, 29)},
        {"\t\xC3\xA9t\xC3\xA9\n", "\xC3\xA9t\xC3\xA9"},  // bytes above 0x7F are no white space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        editor.presetBrowser.nameField = c.typed;
        EXPECT_EQ(core().PresetBrowser().GetPresetNameFromField(), c.name);
    }
}

}  // namespace
}  // namespace zelk::test
