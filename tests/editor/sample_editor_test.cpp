/*
 * Tests the sample editor's commands on the selected slot, and the deletion of recordings from the
 * sample browser. The editor tests store a generated WAV image in the slot, run one command, and
 * then check the slot's fields, the decoded samples, the undo history and what a fake dialog was
 * shown. The deletion tests work on real files in two folders with nearly the same name and look
 * at the disk before and after the question is answered. In both groups the state must be in place
 * before the command runs, since the helpers write it directly.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/user_folders.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/fake_waveform.h"
#include "tests/support/platform_skips.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// Each value tells its own index, so a test can see which part of a sample was kept. The remainder
// keeps the values inside 16 bits; they repeat every 2000 samples.
std::vector<std::int16_t> Ramp(std::size_t n) {
    std::vector<std::int16_t> values(n);
    for (std::size_t i = 0; i < n; ++i) values[i] = static_cast<std::int16_t>(i % 2000);
    return values;
}

class SampleEditorTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The fake must be in place before the first command, because the tests read the editor's
        // output only from it.
        core().Services().sampleEditor = &dialog;
    }
    vst3::SampleEditorCommands& commands() { return core().SampleEditor(); }
    SlotRecord& slot() { return core().SelectedSlotRecord(); }
    // A slot holding n samples at the rate with the selection given.
    void Hold(std::size_t n, std::int32_t rate, std::int32_t start, std::int32_t end) {
        // The fields are written past the commands, then stored as a snapshot, so an undo after
        // the tested edit comes back to exactly this state. The identifier is built from the
        // length: 10000 samples give "id-10000".
        slot().sample_data = MonoWav(Ramp(n), rate);
        slot().sample_id = "id-" + std::to_string(n);
        slot().sample_length_smpl = static_cast<std::int32_t>(n);
        slot().sample_start_smpl = start;
        slot().sample_end_smpl = end;
        core().StartNewUndoStep();
        core().PushUndoSnapshot();
        // Edits close together in time can share one undo step; a second's distance keeps the
        // tested edit apart from this set-up.
        editor.nowMs += 1000;  // the next edit is a step of its own
    }
    // Bytes that do not decode give an empty sample instead of a failure, so a test should check
    // the size before it reads a value.
    Int16Sample Held() { return ParseWavBytes(slot().sample_data).value_or(Int16Sample{}); }

    FakeWaveform dialog;
};

TEST_F(SampleEditorTest, EditOpensOnlyOnASampleAndClosesOnTheSecondPress) {
    // The slot is still empty here, so the first press must do nothing.
    commands().OpenWaveformDialog();
    EXPECT_FALSE(dialog.open);
    Hold(100, 32000, 10, 20);
    commands().OpenWaveformDialog();
    ASSERT_TRUE(dialog.open);
    // The slot has no display name, so the title is the slot number alone, without " : " and a
    // name.
    EXPECT_EQ(dialog.contents.title, "SAMPLE 1");
    EXPECT_EQ(dialog.contents.start, 10);
    EXPECT_EQ(dialog.sampleRate, 32000);
    EXPECT_EQ(dialog.samples.size(), 100u);
    EXPECT_TRUE(dialog.nameShown);
    commands().OpenWaveformDialog();
    EXPECT_FALSE(dialog.open);
    EXPECT_FALSE(dialog.nameShown);
}

TEST_F(SampleEditorTest, TheSamplesAreDecodedAgainOnlyWhenTheSampleChanged) {
    Hold(100, 32000, 0, 100);
    commands().OpenWaveformDialog();
    // The sample is the same as at opening, so this refresh must not decode again and the count
    // stays at 1.
    commands().RefreshWaveformSamples();
    EXPECT_EQ(dialog.sampleLoads, 1);
    slot().sample_data = {1, 2, 3};  // not a WAV image
    // The data and the identifier change together, as for a new sample. Undecodable bytes still
    // count as a load: the old waveform is replaced by an empty one at rate 0 and does not stay on
    // screen.
    slot().sample_id = "other";
    commands().RefreshWaveformSamples();
    EXPECT_EQ(dialog.sampleLoads, 2);
    EXPECT_TRUE(dialog.samples.empty());
    EXPECT_EQ(dialog.sampleRate, 0);
}

TEST_F(SampleEditorTest, MarkerRulesKeepTheSelectionNonEmpty) {
    // The start is held within 0 to end - 1 and the end within start + 1 to the length, so at
    // least one sample stays selected. Moving the start to 50 with the end at 50 gives 49. With
    // one sample only (0, 1) is possible.
    struct Case {
        const char* what;
        std::int32_t length, start, end;
        bool moveStart;
        std::int32_t to;
        std::int32_t wantStart, wantEnd;
    } const cases[] = {
        {"start onto the end stops before it", 100, 10, 50, true, 50, 49, 50},
        {"start below zero", 100, 10, 50, true, -5, 0, 50},
        {"end onto the start stops after it", 100, 10, 50, false, 10, 10, 11},
        {"end past the length", 100, 10, 50, false, 500, 10, 100},
        {"a slot of one sample keeps (0, 1)", 1, 0, 1, false, 0, 0, 1},
        {"a stored start past the end is mended", 100, 80, 20, false, 90, 80, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold(static_cast<std::size_t>(c.length), 32000, c.start, c.end);
        if (c.moveStart)
            commands().SetSelectionStart(c.to);
        else
            commands().SetSelectionEnd(c.to);
        EXPECT_EQ(slot().sample_start_smpl, c.wantStart);
        EXPECT_EQ(slot().sample_end_smpl, c.wantEnd);
    }
}

TEST_F(SampleEditorTest, GainIsClampedAndAnUnchangedGainMakesNoStep) {
    Hold(100, 32000, 0, 100);
    commands().SetGain(30);
    EXPECT_EQ(slot().sample_gain_db, 12);
    // Counted after the first change, so that only the repeated gain is measured. The request for
    // 30 was stored as 12, and setting 12 again changes nothing.
    const std::size_t steps = core().History().Size();
    commands().SetGain(12);
    EXPECT_EQ(core().History().Size(), steps);
    commands().SetGain(-40);
    EXPECT_EQ(slot().sample_gain_db, -12);
}

TEST_F(SampleEditorTest, TrimKeepsExactlyTheSelectionUnderANewIdentifier) {
    Hold(10000, 32000, 1000, 3000);
    // A loop offset other than zero shows that the trim resets it; it was measured in the longer
    // sample.
    slot().sample_loop_offset_smpl = 77;
    commands().CropSlotToSelection();
    const Int16Sample held = Held();
    ASSERT_EQ(held.samples.size(), 2000u);
    EXPECT_EQ(held.sampleRate, 32000);
    // The selection runs from 1000 up to but not including 3000, which gives 2000 samples, the
    // first of them the old sample 1000.
    EXPECT_EQ(held.samples[0], Ramp(10000)[1000]);
    EXPECT_EQ(slot().sample_length_smpl, 2000);
    EXPECT_EQ(slot().sample_start_smpl, 0);
    EXPECT_EQ(slot().sample_end_smpl, 2000);
    EXPECT_EQ(slot().sample_loop_offset_smpl, 0);
    EXPECT_NE(slot().sample_id, "id-10000");

    // A single undo has to bring back the audio as well as the fields, so both the stored length
    // and the decoded size are checked.
    core().Undo();
    EXPECT_EQ(slot().sample_length_smpl, 10000);
    EXPECT_EQ(Held().samples.size(), 10000u);
}

TEST_F(SampleEditorTest, ResamplingKeepsTheSelectionInTime) {
    Hold(32000, 32000, 8000, 16000);
    // Halving the rate halves every position: 8000 becomes 4000, 16000 becomes 8000, and the
    // negative offset -300 becomes -150 with its sign kept.
    slot().sample_start_offset_smpl = -300;
    commands().ResampleSlot(16000);
    EXPECT_EQ(Held().sampleRate, 16000);
    EXPECT_EQ(slot().sample_length_smpl, 16000);
    EXPECT_EQ(slot().sample_start_smpl, 4000);
    EXPECT_EQ(slot().sample_end_smpl, 8000);
    EXPECT_EQ(slot().sample_start_offset_smpl, -150);

    const std::string id = slot().sample_id;
    const std::size_t steps = core().History().Size();
    // Resampling to the rate the sample already has must leave the identifier alone and add no
    // undo step.
    commands().ResampleSlot(16000);  // its own rate
    EXPECT_EQ(slot().sample_id, id);
    EXPECT_EQ(core().History().Size(), steps);
}

TEST_F(SampleEditorTest, LoweringTheRateStepsAQuarterOctaveDownTo4000) {
    Hold(3200, 32000, 0, 3200);
    // Each step divides the previous rounded rate by the fourth root of 2 and rounds again, so the
    // rounding carries on: 32000 gives 26909, then 22628, 19028 and 16001, not 16000. Computing
    // from 32000 each time would give other values.
    const std::vector<std::int32_t> expected = {26909, 22628, 19028, 16001, 13455, 11314,
                                                9514,  8000,  6727,  5657,  4757,  4000};
    for (const std::int32_t rate : expected) {
        commands().LowerSlotSampleRate();
        EXPECT_EQ(Held().sampleRate, rate);
    }
    const std::string id = slot().sample_id;
    // At 4000 the command does nothing; the unchanged identifier shows that the audio was not even
    // rewritten.
    commands().LowerSlotSampleRate();
    EXPECT_EQ(Held().sampleRate, 4000);
    EXPECT_EQ(slot().sample_id, id);
}

TEST_F(SampleEditorTest, TheNameFieldRenamesCutsOnCharacterBoundariesAndRestoresWhenEmptied) {
    Hold(100, 32000, 0, 100);
    slot().display_file_name = "Kick";
    commands().OpenWaveformDialog();
    ASSERT_EQ(dialog.nameText, "Kick");

    // Both kinds of slash separate folders, so only "Snare 2.wav" is left of the first path before
    // the extension goes. The limit counts bytes, not characters: 79 + 2 is 81, one too many.
    struct Case {
        const char* what;
        std::string typed;
        std::string stored;
    } const cases[] = {
        {"a path keeps its last name without extension", "drums\\one/Snare 2.wav", "Snare 2"},
        {"trimmed", "  Hat  ", "Hat"},
        // 79 ASCII bytes then a two-byte character: the cut drops the character whole.
        {"cut at 80 bytes on a boundary", std::string(79, 'a') + "\xC3\xA9" + "z", std::string(79, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialog.nameText = c.typed;
        commands().NameFieldEdited();
        EXPECT_EQ(slot().display_file_name, c.stored);
    }
    // This relies on the last case above, which left 79 letters in the slot. An emptied field does
    // not clear the name; the stored one is put back into the field.
    dialog.nameText.clear();
    commands().NameFieldEdited();
    EXPECT_EQ(slot().display_file_name, std::string(79, 'a'));
    EXPECT_EQ(dialog.nameText, std::string(79, 'a'));
}

TEST_F(SampleEditorTest, ExportProposesANameWithoutFolderSeparators) {
    Hold(100, 32000, 0, 100);
    slot().display_file_name = "../../.config/evil\\name";
    // The chooser answers as if cancelled, so nothing is written and only the proposed name is
    // looked at.
    editor.chooser.answer = std::nullopt;
    vst3::RunSaveSlotSampleAsWavDialog(core());
    ASSERT_EQ(editor.chooser.requests.size(), 1u);
    const std::string proposed = editor.chooser.requests[0].defaultFileName;
    EXPECT_EQ(proposed.find('/'), std::string::npos) << proposed;
    // The backslash is checked by hand because std::filesystem treats it as a separator on Windows
    // only; elsewhere the last check would let it pass.
    EXPECT_EQ(proposed.find('\\'), std::string::npos) << proposed;
    EXPECT_EQ(fs::path(proposed).filename().string(), proposed);
}

TEST_F(SampleEditorTest, TheSelectionIsExportedAt44100WithItsGain) {
    Hold(1000, 32000, 100, 200);
    slot().sample_gain_db = 6;
    const fs::path target = scratch.path() / "out.wav";
    editor.chooser.answer = target.string();
    vst3::RunSaveSelectionAsWavDialog(core());
    const std::string text = ReadText(target);
    const std::optional<Int16Sample> written = ParseWavBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->sampleRate, 44100);
    // The 100 selected samples last 100 / 32000 s, which is 137.8 samples at 44100, rounded to
    // 138.
    ASSERT_EQ(written->samples.size(), 138u);
    // 6 dB is a factor of 10^(6/20), about 1.995. The first selected sample is 100, so the first
    // one written is 200. It falls on the same instant at both rates, so resampling does not alter
    // it.
    const double factor = std::pow(10.0, 0.3);
    EXPECT_EQ(written->samples[0], static_cast<std::int16_t>(std::lround(Ramp(1000)[100] * factor)));
}

// Two folders side by side, the second named like the recordings folder with " old" added. A check
// that only compared the beginning of the path text would take files in the second for recordings.
class RecordingDeletionTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        recordings = RecordingsFolderPath();
        ASSERT_FALSE(recordings.empty());
        fs::create_directories(recordings);
        lookalike = recordings.parent_path() / (recordings.filename().string() + " old");
        fs::create_directories(lookalike);
        WriteBytes(recordings / "take.wav", AsText(MonoWav({1, 2}, 32000)));
        WriteBytes(lookalike / "keep.wav", AsText(MonoWav({1, 2}, 32000)));
        Preferences preferences;
        // Listed as a sample folder, the look-alike becomes a root in the browser, so its files
        // can be reached by the same clicks as the recordings.
        preferences.sample_folders = {lookalike.string()};
        ASSERT_TRUE(SavePreferences(preferences));
    }
    // Selects the root of that name and answers the deletion question.
    void DeleteIn(const std::string& root, const std::string& file) {
        // The folder rows are filled by the refresh, so it comes before the search. The file's row
        // is looked up only after the root is selected, because the list then shows that folder's
        // files.
        core().SampleBrowser().RefreshLoadDialog();
        const auto& rows = editor.sampleDialog.folderRows;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == root) core().SampleBrowser().SelectLoadDialogRoot(static_cast<int>(i));
        core().SampleBrowser().DeleteRecordingFromDialog(SampleRow(file));
        editor.messages.Confirm();
    }
    // A file that is not in the list gives false too, so this alone does not show that the row
    // exists.
    bool Deletable(const std::string& file) const {
        for (const vst3::BrowserRow& row : editor.sampleDialog.fileRows)
            if (row.name == file) return row.deletable;
        return false;
    }

    fs::path recordings, lookalike;
};

TEST_F(RecordingDeletionTest, OnlyRecordingsShowCrossesAndAreDeletedAfterAsking) {
    core().SampleBrowser().RefreshLoadDialog();
    // The deletion is asked for and answered with yes, yet the file has to stay, because it lies
    // outside the recordings folder.
    DeleteIn(lookalike.filename().string(), "keep.wav");
    EXPECT_FALSE(Deletable("keep.wav"));
    EXPECT_TRUE(fs::exists(lookalike / "keep.wav"));

    core().SampleBrowser().RefreshLoadDialog();
    const auto& rows = editor.sampleDialog.folderRows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == "Recordings") core().SampleBrowser().SelectLoadDialogRoot(static_cast<int>(i));
    EXPECT_TRUE(Deletable("take.wav"));
    core().SampleBrowser().DeleteRecordingFromDialog(SampleRow("take.wav"));
    EXPECT_EQ(editor.messages.confirmTitle, "Delete recording");
    EXPECT_EQ(editor.messages.confirmMessage, "Delete \"take.wav\" ?");
    EXPECT_TRUE(fs::exists(recordings / "take.wav"));  // not before the answer
    editor.messages.Confirm();
    EXPECT_FALSE(fs::exists(recordings / "take.wav"));
    // A row of -1 means the name is no longer listed: the browser's list was refreshed after the
    // deletion.
    EXPECT_EQ(SampleRow("take.wav"), -1);
}

TEST_F(RecordingDeletionTest, OnlyARegularFileInsideTheRecordingsFolderIsDeleted) {
    // A folder with a .wav name shows that the ending is not enough; the path must be a regular
    // file.
    fs::create_directories(recordings / "folder.wav");
    struct Case {
        const char* what;
        fs::path path;
    } const cases[] = {
        {"a folder", recordings / "folder.wav"},
        {"a file in the look-alike folder", lookalike / "keep.wav"},
        {"a path climbing out", recordings / ".." / (recordings.filename().string() + " old") / "keep.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called directly, past the dialog and its question, so the refusal has to come from the
        // deletion itself. The third path begins with the recordings folder but leads out of it
        // through "..".
        core().SampleBrowser().DeleteRecording(c.path);
        EXPECT_TRUE(fs::exists(c.path));
    }
}

TEST_F(RecordingDeletionTest, ALinkInTheRecordingsFolderStays) {
    ZELK_SKIP_WITHOUT_LINKS();
    const fs::path outside = scratch.path() / "precious.wav";
    WriteBytes(outside, "precious");
    fs::create_symlink(outside, recordings / "link.wav");
    core().SampleBrowser().DeleteRecording(recordings / "link.wav");
    // is_symlink looks at the link itself, whereas exists would follow it to the target. The text
    // is checked as well, so neither the link nor the file behind it may be touched.
    EXPECT_TRUE(fs::is_symlink(recordings / "link.wav"));
    EXPECT_EQ(ReadText(outside), "precious");
}

}  // namespace
}  // namespace zelk::test
