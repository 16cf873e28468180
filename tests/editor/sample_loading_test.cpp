/*
 * Tests how WAV files get from disk into a slot and on to the engine, and how the sample browser
 * lists, steps through and manages folders. Files with known constant values are written into a
 * scratch folder, loaded directly or through browser rows, and then checked in the slot record,
 * the pushed samples, the auditions and the messages shown. Browser tests depend on a clock that
 * the test sets, since the time between two clicks decides whether they form a double click. Rows
 * come from the last refresh, so files written after it are not seen until the next one.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "library/preferences.h"
#include "tests/editor/editor_fixture.h"
#include "tests/library/wav_builder.h"
#include "tests/support/platform_skips.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// Frames of constant values, one per channel, at 32 kHz.
std::vector<std::uint8_t> ConstantWav(std::vector<std::int16_t> channelValues, std::size_t frames,
                                      std::uint32_t rate = 32000) {
    // WAV data holds one value per channel for each frame in turn, so {8192, -16384} becomes 8192,
    // -16384, 8192, -16384 and so on. With constant channels any single sample shows which channel
    // was read.
    std::vector<std::int16_t> interleaved;
    interleaved.reserve(frames * channelValues.size());
    for (std::size_t f = 0; f < frames; ++f)
        interleaved.insert(interleaved.end(), channelValues.begin(), channelValues.end());
    // Format 1 is plain PCM. The channel count is taken from the number of values given, so one
    // value makes a mono file.
    return WavBuilder()
        .Format(1, static_cast<std::uint16_t>(channelValues.size()), rate, 16)
        .Chunk("data", Pcm16Bytes(interleaved))
        .Bytes();
}

std::optional<Int16Sample> SlotSample(const SlotRecord& slot) { return ParseWavBytes(slot.sample_data); }

class SampleLoadingTest : public EditorTest {
protected:
    // The path may include a subfolder, as "sub/a.wav" does. Writing to the same name again
    // replaces the file.
    fs::path WriteWav(const fs::path& relative, const std::vector<std::uint8_t>& bytes) {
        const fs::path path = scratch.path() / relative;
        WriteBytes(path, AsText(bytes));
        return path;
    }
};

TEST_F(SampleLoadingTest, TheChannelSettingPicksOneChannelNeverAMix) {
    // A mix of the two stereo values would give -4096, which matches neither channel. For mono,
    // the right setting falls back to the only channel there is.
    struct Case {
        const char* what;
        std::vector<std::int16_t> values;
        bool right;
        std::int16_t expected;  // 12-bit values times 16
    } const cases[] = {
        {"stereo LEFT", {8192, -16384}, false, 8192},
        {"stereo RIGHT", {8192, -16384}, true, -16384},
        {"mono RIGHT", {4096}, true, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The channel is chosen while the file is read, so the setting has to come before the
        // load.
        core().SampleBrowser().SetUseRightChannel(c.right);
        // Every case loads the same path again. This direct load does not skip a file that is
        // already loaded, unlike a click in the browser.
        core().SampleBrowser().LoadSampleFileIntoSlot(WriteWav("tone.wav", ConstantWav(c.values, 320)));
        const std::optional<Int16Sample> sample = SlotSample(core().SelectedSlotRecord());
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->sampleRate, 32000);
        ASSERT_EQ(sample->samples.size(), 320u);
        EXPECT_EQ(sample->samples[100], c.expected);
    }
}

TEST_F(SampleLoadingTest, ALongFileIsCutTo30SecondsAndTheAlertComesAfterTheLoad) {
    core().SelectSlot(4);
    // Every field gets a value other than its default, so the test can tell what a load resets
    // from what it keeps. Positions in samples belong to the old audio and go to zero; the pm
    // values, loop mode, filter and source folder stay.
    SlotRecord& slot = core().SelectedSlotRecord();
    slot.sample_start_smpl = 77;
    slot.sample_start_offset_smpl = 5;
    slot.sample_loop_offset_smpl = 6;
    slot.sample_start_pm = 120;
    slot.sample_loop_pm = 300;
    slot.loop_mode = 2;
    slot.filter_lpf = 40;
    slot.source_folder_id = "folder";
    // 35 seconds at 32000 are 1120000 frames; the limit of 30 seconds leaves 960000.
    const fs::path path = WriteWav("Long Take.wav", ConstantWav({1000}, 35 * 32000));

    core().SampleBrowser().LoadSampleFileIntoSlot(path);
    const SlotRecord& loaded = core().Document().samplerDocument.slots[4];
    EXPECT_EQ(loaded.sample_length_smpl, 960000);
    EXPECT_EQ(loaded.sample_end_smpl, 960000);
    EXPECT_EQ(SlotSample(loaded)->samples.size(), 960000u);
    EXPECT_EQ(loaded.sample_start_smpl, 0);
    EXPECT_EQ(loaded.sample_start_offset_smpl, 0);
    EXPECT_EQ(loaded.sample_loop_offset_smpl, 0);
    EXPECT_EQ(loaded.sample_start_pm, 120);
    EXPECT_EQ(loaded.sample_loop_pm, 300);
    EXPECT_EQ(loaded.loop_mode, 2);
    EXPECT_EQ(loaded.filter_lpf, 40);
    EXPECT_EQ(loaded.source_folder_id, "folder");
    EXPECT_EQ(loaded.sample_path, path.string());
    EXPECT_EQ(loaded.source_file_name, "Long Take.wav");
    EXPECT_EQ(loaded.display_file_name, "Long Take");
    EXPECT_EQ(loaded.sample_id.size(), 36u);

    ASSERT_EQ(editor.messages.alerts.size(), 1u);
    EXPECT_EQ(editor.messages.alerts[0].title, "Import truncated");
    EXPECT_EQ(editor.messages.alerts[0].message,
              "Slots are limited to 30 seconds each: only the beginning was loaded.");
    EXPECT_EQ(editor.messages.statusName, "LOAD");
    EXPECT_EQ(editor.messages.statusValue, "Long Take.wav");
    // The engine gets one push, already cut: it must hold the same 960000 samples as the slot and
    // not the whole file.
    ASSERT_EQ(PushedSamples().size(), 1u);
    EXPECT_EQ(PushedSamples()[0].slot, 4);
    EXPECT_EQ(PushedSamples()[0].samples.size(), 960000u);
    EXPECT_EQ(PushedSamples()[0].rate, 32000.0);
    EXPECT_EQ(core().History().Size(), 2u);  // one undo step

    // A copy, because loaded refers to the slot's record and the second load writes a new
    // identifier into it. Without the copy the comparison would be of the new value with itself.
    const std::string firstId = loaded.sample_id;
    core().SampleBrowser().LoadSampleFileIntoSlot(path);
    EXPECT_NE(core().Document().samplerDocument.slots[4].sample_id, firstId);
}

TEST_F(SampleLoadingTest, NamesFromFileNamesReachTheDocumentAsValidUtf8) {
    ZELK_SKIP_WITHOUT_BYTE_NAMES();
    // The byte FF can never occur in UTF-8. It is replaced by U+FFFD, whose encoding is EF BF BD,
    // in every text that reaches the document or the status line.
    const fs::path path = WriteWav("Hat\xFF.wav", ConstantWav({1000}, 64));
    core().SampleBrowser().LoadSampleFileIntoSlot(path);
    const SlotRecord& slot = core().SelectedSlotRecord();
    EXPECT_EQ(slot.source_file_name, "Hat\xEF\xBF\xBD.wav");
    EXPECT_EQ(slot.display_file_name, "Hat\xEF\xBF\xBD");
    // The stored path is mended too, so it is no longer the same as the path the file was loaded
    // from.
    EXPECT_EQ(slot.sample_path, (scratch.path() / "Hat\xEF\xBF\xBD.wav").string());
    EXPECT_EQ(editor.messages.statusValue, "Hat\xEF\xBF\xBD.wav");
}

TEST_F(SampleLoadingTest, UnreadableFilesAreSilentUndecodableOnesAlert) {
    // A file that cannot be opened is passed over without a message. One that opens but does not
    // decode is reported by name, and the slot stays empty with nothing pushed.
    core().SampleBrowser().LoadSampleFileIntoSlot(scratch.path() / "missing.wav");
    EXPECT_TRUE(editor.messages.alerts.empty());
    core().SampleBrowser().LoadSampleFileIntoSlot(WriteWav("noise.wav", {'n', 'o', 'p', 'e'}));
    ASSERT_EQ(editor.messages.alerts.size(), 1u);
    EXPECT_EQ(editor.messages.alerts[0].title, "Load failed");
    EXPECT_EQ(editor.messages.alerts[0].message, "Could not read \"noise.wav\".");
    EXPECT_TRUE(core().SelectedSlotRecord().sample_data.empty());
    EXPECT_TRUE(PushedSamples().empty());
}

TEST_F(SampleLoadingTest, BrowserClicksLoadOnceCloseOnADoubleClickAndReauditionLater) {
    WriteWav("a.wav", ConstantWav({100}, 64));
    WriteWav("B.WAV", ConstantWav({200}, 64));
    WriteWav("notes.txt", {'x'});
    fs::create_directories(scratch.path() / "sub");
    BrowseScratch();
    // Folders come first, then the files without regard to case; plain byte order would put
    // "B.WAV" before "a.wav". The text file is not listed.
    const std::vector<std::string> rows = {"sub", "a.wav", "B.WAV"};
    ASSERT_EQ(editor.sampleDialog.fileRows.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(editor.sampleDialog.fileRows[i].name, rows[i]);
    // 64 mono frames of 2 bytes are 128 bytes, and the 44 bytes of WAV headers make 172.
    EXPECT_EQ(editor.sampleDialog.fileRows[1].detail, "172 B");

    const auto click = [&](const std::string& name, double at) {
        // The time is set before the click because the browser compares it with the click before.
        // The row is found by name each time, as the list may have changed.
        editor.nowMs = at;
        core().SampleBrowser().LoadSampleFromDialog(SampleRow(name));
    };
    editor.sampleDialog.open = true;
    click("a.wav", 1000);
    EXPECT_EQ(PushedSamples().size(), 1u);
    EXPECT_EQ(editor.sampleDialog.highlightedName, "a.wav");
    // Only 349 ms after the first click on the same row, this is a double click: it closes the
    // browser and keeps the sample that is already loaded.
    click("a.wav", 1349);
    EXPECT_FALSE(editor.sampleDialog.open);
    EXPECT_EQ(PushedSamples().size(), 1u);

    // 651 ms after the last click is too late for a double click. With the audition switched off,
    // the click on a loaded file has nothing to do.
    click("a.wav", 2000);  // the loaded file is not loaded again
    EXPECT_EQ(PushedSamples().size(), 1u);
    EXPECT_TRUE(Auditions().empty());
    core().SampleBrowser().SetAuditionOn(true);
    // The same file is played again but not loaded again, so the auditions go up and the pushes do
    // not.
    click("a.wav", 3000);
    EXPECT_EQ(Auditions().size(), 1u);
    // Only 100 ms have passed, but the row is another one, so this is a plain click that both
    // loads and plays.
    click("B.WAV", 3100);
    EXPECT_EQ(PushedSamples().size(), 2u);
    EXPECT_EQ(Auditions().size(), 2u);
}

TEST_F(SampleLoadingTest, UpAndDownStepThroughTheFilesWithoutWrapping) {
    fs::create_directories(scratch.path() / "sub");
    BrowseScratch();
    EXPECT_FALSE(core().SampleBrowser().StepLoadDialogSelection(1));  // only a folder: the key is not used
    WriteWav("a.wav", ConstantWav({100}, 64));
    WriteWav("b.wav", ConstantWav({200}, 64));
    core().SampleBrowser().RefreshLoadDialog();
    // The open flag is set here so that the last check can show that quick steps never close the
    // browser.
    editor.sampleDialog.open = true;

    // With nothing loaded yet, a step down starts at the first file and passes over the folder
    // "sub".
    EXPECT_TRUE(core().SampleBrowser().StepLoadDialogSelection(1));
    EXPECT_EQ(core().SampleBrowser().State().lastLoadedName, "a.wav");
    EXPECT_TRUE(core().SampleBrowser().StepLoadDialogSelection(1));  // at once: never a double click
    EXPECT_EQ(core().SampleBrowser().State().lastLoadedName, "b.wav");
    // At the last file the key still counts as used, but the selection stays where it is and
    // nothing is loaded.
    EXPECT_TRUE(core().SampleBrowser().StepLoadDialogSelection(1));
    EXPECT_EQ(core().SampleBrowser().State().lastLoadedName, "b.wav");
    EXPECT_TRUE(core().SampleBrowser().StepLoadDialogSelection(-1));
    EXPECT_EQ(core().SampleBrowser().State().lastLoadedName, "a.wav");
    // Three loads for four steps: a.wav, b.wav and a.wav again. The step that stopped at the end
    // adds none.
    EXPECT_EQ(PushedSamples().size(), 3u);
    EXPECT_TRUE(editor.sampleDialog.open);
}

TEST_F(SampleLoadingTest, TheReloadGuardComparesWholePaths) {
    WriteWav("a.wav", ConstantWav({100}, 64));
    WriteWav("sub/a.wav", ConstantWav({300}, 64));
    BrowseScratch();
    core().SampleBrowser().LoadSampleFromDialog(SampleRow("sub"));  // entering a folder forgets the last load
    EXPECT_TRUE(core().SampleBrowser().State().lastLoadedName.empty());
    EXPECT_EQ(core().SampleBrowser().State().folderStack, std::vector<std::string>{"sub"});
    EXPECT_EQ(core().SampleBrowser().SelectedSampleFolderPath(), scratch.path() / "sub");
    core().SampleBrowser().LoadSampleFromDialog(SampleRow("a.wav"));
    ASSERT_EQ(PushedSamples().size(), 1u);

    // Back at the root by another way than the browser's own: a file of
    // the same name there is another file and loads.
    vst3::SampleBrowserTestAccess::State(core().SampleBrowser()).folderStack.clear();
    core().SampleBrowser().RefreshLoadDialog();
    // A second passes, so the click cannot be taken for the second half of a double click.
    editor.nowMs += 1000;
    core().SampleBrowser().LoadSampleFromDialog(SampleRow("a.wav"));
    EXPECT_EQ(PushedSamples().size(), 2u);
}

TEST_F(SampleLoadingTest, OnlySlotsWithAValidSampleArePushed) {
    // Every slot first gets a valid sample, so the gaps in the result come only from the two slots
    // spoiled below: slot 3 is empty and slot 5 holds bytes that are no WAV image.
    for (int slot = 0; slot < kSlotCount; ++slot)
        core().Document().samplerDocument.slots[static_cast<std::size_t>(slot)].sample_data =
            MonoWav(std::vector<std::int16_t>(10 + slot, 0), 32000);
    core().Document().samplerDocument.slots[3].sample_data.clear();
    core().Document().samplerDocument.slots[5].sample_data = {1, 2, 3};
    core().PushAllSlotSamplesToEngine();
    std::vector<int> slots;
    for (const PushedSample& p : PushedSamples()) slots.push_back(p.slot);
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 4}));
    // Indexes just past both ends are ignored: 6 is one beyond the last slot and -1 is before the
    // first, so the count stays at 4.
    core().PushSlotSampleToEngine(6);
    core().PushSlotSampleToEngine(-1);
    EXPECT_EQ(PushedSamples().size(), 4u);
}

TEST_F(SampleLoadingTest, AddingAFolderListsItOnceAndSelectsIt) {
    const fs::path first = scratch.path() / "one";
    const fs::path second = scratch.path() / "two";
    fs::create_directories(first);
    fs::create_directories(second);
    // Without any folder selected the path is empty, not the working folder.
    EXPECT_EQ(core().SampleBrowser().SelectedSampleFolderPath(), fs::path());

    // A cancelled chooser must leave the stored list as it was; the request itself is still
    // recorded and can be checked.
    editor.chooser.answer = std::nullopt;
    core().SampleBrowser().AddSampleFolder();
    ASSERT_EQ(editor.chooser.requests.size(), 1u);
    EXPECT_EQ(editor.chooser.requests[0].mode, vst3::FileChooserMode::kChooseFolder);
    EXPECT_EQ(editor.chooser.requests[0].title, "Add sample folder");
    EXPECT_TRUE(LoadPreferences().sample_folders.empty());

    // The first folder is added twice. The second time it is only selected: the list stays at two
    // entries in their old order, which is why the last row is still "two".
    for (const fs::path& folder : {first, second, first}) {
        editor.chooser.answer = folder.string();
        core().SampleBrowser().AddSampleFolder();
        EXPECT_EQ(core().SampleBrowser().SelectedSampleFolderPath(), folder);
    }
    EXPECT_EQ(LoadPreferences().sample_folders, (std::vector<std::string>{first.string(), second.string()}));
    EXPECT_EQ(editor.sampleDialog.folderRows.back().name, "two");
    EXPECT_TRUE(editor.sampleDialog.folderRows.back().deletable);
}

TEST_F(SampleLoadingTest, AFolderWhoseNameIsNotUtf8IsRefusedWithAMessage) {
    ZELK_SKIP_WITHOUT_BYTE_NAMES();
    // E9 on its own is not valid UTF-8. File names are mended on the way into the document, but a
    // folder is refused, since a mended path would not lead back to it.
    const fs::path odd = scratch.path() / "caf\xE9";
    fs::create_directories(odd);
    editor.chooser.answer = odd.string();
    core().SampleBrowser().AddSampleFolder();
    EXPECT_TRUE(LoadPreferences().sample_folders.empty());
    ASSERT_EQ(editor.messages.alerts.size(), 1u);
    EXPECT_EQ(editor.messages.alerts[0].title, "Add sample folder");
}

TEST_F(SampleLoadingTest, RemovingAFolderAsksAndDropsEveryCopyOfIt) {
    Preferences preferences;
    const std::string kept = (scratch.path() / "kept").string();
    const std::string gone = (scratch.path() / "Drum Loops").string();
    // The same folder is stored twice, so that removing one entry shows whether the other copy
    // goes too.
    preferences.sample_folders = {gone, kept, gone};
    ASSERT_TRUE(SavePreferences(preferences));
    core().SampleBrowser().RefreshLoadDialog();
    core().SampleBrowser().SelectLoadDialogRoot(1);

    // The index counts the stored folders from 0. With three entries, 3 is past the end and no
    // question appears; 2 is the second copy of "Drum Loops".
    core().SampleBrowser().RemoveLoadDialogFolder(3);
    EXPECT_FALSE(editor.messages.pendingConfirm);
    core().SampleBrowser().RemoveLoadDialogFolder(2);
    EXPECT_EQ(editor.messages.confirmTitle, "Remove folder");
    EXPECT_EQ(editor.messages.confirmMessage, "Remove \"Drum Loops\" from the list ?");
    EXPECT_EQ(editor.messages.confirmLabelText, "Remove");
    editor.messages.Confirm();
    EXPECT_EQ(LoadPreferences().sample_folders, std::vector<std::string>{kept});
    // The removal changes the positions in the list, so the browser goes back to the first root
    // with no subfolder open.
    EXPECT_EQ(core().SampleBrowser().State().selectedRoot, 0);
    EXPECT_TRUE(core().SampleBrowser().State().folderStack.empty());
}

}  // namespace
}  // namespace zelk::test
