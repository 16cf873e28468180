// The sample dialogs following the rest of the editor over fake window
// parts: the sample editor follows the selected slot, a clear, a take and a
// reset of the document; both dialogs' level controls set the audition
// volume, and the play cursor follows the audition wherever it started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/editor/editor_fixture.h"
#include "tests/editor/fake_waveform.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/document_reset.h"
#include "ui/editor/slot_commands.h"
#include "ui/editor/slot_recordings.h"

namespace zelk::test {
namespace {

using vst3::ControlTag;

// The fixture puts a FakeWaveform behind the sample editor, so each test reads back what the
// editor was given. The tests drive the core through the same commands as the window and compare
// the fake's fields with the slot records.
class SampleDialogsFollowTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The services keep a pointer to a member of this fixture, so dialog has to live as long
        // as the core may still use it.
        core().Services().sampleEditor = &dialog;
    }
    SlotRecord& Slot(int i) { return core().Document().samplerDocument.slots[static_cast<std::size_t>(i)]; }
    // Slot i holding n samples at the rate, all of them selected.
    void Fill(int i, std::size_t n, std::int32_t rate, const std::string& name) {
        // The record is written directly and no command runs, so an open dialog learns nothing
        // from this call. The selection's end is exclusive: 0 to n covers all n samples.
        SlotRecord& slot = Slot(i);
        slot.sample_data = MonoWav(std::vector<std::int16_t>(n, 900), rate);
        // The identifier depends on the name alone; a slot refilled under the same name keeps its
        // identifier.
        slot.sample_id = name + "-id";
        slot.display_file_name = name;
        slot.sample_length_smpl = static_cast<std::int32_t>(n);
        slot.sample_start_smpl = 0;
        slot.sample_end_smpl = static_cast<std::int32_t>(n);
    }
    void OpenEditorOn(int i) {
        // The slot has to be selected first, because the editor opens on the selected slot. A
        // failed ASSERT in this helper leaves only the helper, and the calling test runs on.
        vst3::SelectSlot(core(), i);
        core().SampleEditor().OpenWaveformDialog();
        ASSERT_TRUE(dialog.open);
    }
    // A full button press: the value goes to 1.0 and back to 0.0.
    void Click(std::int32_t tag) {
        vst3::DispatchControl(core(), tag, 1.0);
        vst3::DispatchControl(core(), tag, 0.0);
    }

    FakeWaveform dialog;
};

TEST_F(SampleDialogsFollowTest, TheOpenSampleEditorFollowsTheSelectedSlotAndClosesOnAnEmptyOne) {
    Fill(0, 100, 32000, "Kick");
    Fill(2, 300, 16000, "Snare");
    OpenEditorOn(0);
    // The browser is marked open by hand so that one selection change can be seen reaching both
    // dialogs.
    editor.sampleDialog.open = true;

    // Slots count from 0 in the code and from 1 in titles, so index 2 reads "SAMPLE 3".
    vst3::SelectSlot(core(), 2);
    EXPECT_TRUE(dialog.open);
    EXPECT_EQ(dialog.samples.size(), 300u);
    EXPECT_EQ(dialog.sampleRate, 16000);
    EXPECT_EQ(dialog.contents.title, "SAMPLE 3 : Snare");
    EXPECT_EQ(dialog.contents.end, 300);
    EXPECT_EQ(dialog.nameText, "Snare");
    EXPECT_EQ(editor.sampleDialog.slot, 2) << "the open browser takes the slot too";

    // An audition is running when the empty slot is chosen, which shows that closing the editor
    // also stops the sound.
    core().SampleEditor().Play(true);
    ASSERT_TRUE(core().AuditionActive());
    vst3::SelectSlot(core(), 4);
    EXPECT_FALSE(dialog.open) << "an empty slot has nothing to edit";
    EXPECT_FALSE(dialog.nameShown);
    EXPECT_FALSE(core().AuditionActive());
    EXPECT_EQ(editor.sampleDialog.slot, 4);

    // Closed, it stays closed whatever is selected.
    vst3::SelectSlot(core(), 0);
    EXPECT_FALSE(dialog.open);
}

TEST_F(SampleDialogsFollowTest, ClearClosesTheSampleEditorBeforeAsking) {
    Fill(1, 100, 32000, "Kick");
    OpenEditorOn(1);
    // With the audition playing, the test can tell that the sound stops as soon as the question
    // appears, while the slot itself still waits for the answer.
    core().SampleEditor().Play(true);
    Click(ControlTag::kClearSlot);
    EXPECT_EQ(editor.messages.confirmTitle, "Clear slot");
    EXPECT_FALSE(dialog.open);
    EXPECT_FALSE(dialog.nameShown);
    EXPECT_FALSE(core().AuditionActive());
    EXPECT_EQ(Slot(1).display_file_name, "Kick") << "nothing cleared before the answer";
}

TEST_F(SampleDialogsFollowTest, ATakeOnTheSelectedSlotShowsInTheOpenSampleEditor) {
    Fill(0, 100, 32000, "Kick");
    OpenEditorOn(0);
    // Opening the editor already loaded the samples once, so later loads are compared with this
    // count and not with zero.
    const int loads = dialog.sampleLoads;

    vst3::FinishRecording(core(), 3, std::vector<std::int16_t>(50, 7), false);
    EXPECT_EQ(dialog.sampleLoads, loads) << "another slot's take";
    EXPECT_EQ(dialog.samples.size(), 100u);

    // The take replaces the 100 samples with 500, and the editor must show the new length at once.
    // The expected title and name are read from the slot, so the test does not depend on how a
    // take is named.
    vst3::FinishRecording(core(), 0, std::vector<std::int16_t>(500, 7), false);
    EXPECT_EQ(dialog.samples.size(), 500u);
    EXPECT_EQ(dialog.contents.end, 500);
    EXPECT_EQ(dialog.contents.title, "SAMPLE 1 : " + Slot(0).display_file_name);
    EXPECT_EQ(dialog.nameText, Slot(0).display_file_name);
}

TEST_F(SampleDialogsFollowTest, InitializeHidesTheSampleEditorAndItsNameField) {
    Fill(0, 100, 32000, "Kick");
    OpenEditorOn(0);
    vst3::InitializeDocument(core());
    EXPECT_TRUE(dialog.open) << "nothing before the answer";
    // The reset runs only from this answer; until then the editor stays open.
    editor.messages.Confirm();
    EXPECT_FALSE(dialog.open);
    EXPECT_FALSE(dialog.nameShown);
}

TEST_F(SampleDialogsFollowTest, BothLevelControlsSetTheAuditionVolumeTheEditorShowsItForThreeSeconds) {
    Fill(0, 100, 32000, "Kick");
    editor.sampleDialog.open = true;
    core().SampleBrowser().SetLoadDialogLevel(30);
    EXPECT_EQ(core().AuditionVolume(), 30);
    EXPECT_EQ(editor.sampleDialog.level, 30);
    // The level stops at 100. The bar takes the value the core kept, not the 130 it was sent.
    core().SampleBrowser().SetLoadDialogLevel(130);
    EXPECT_EQ(editor.sampleDialog.level, 100) << "the bar shows the kept value";

    OpenEditorOn(0);
    EXPECT_EQ(dialog.contents.volume, 100);
    core().SetAuditionVolume(40);  // the sample editor's volume bar
    EXPECT_EQ(dialog.contents.volume, 40);
    EXPECT_TRUE(dialog.contents.volumeShown);
    // The three seconds count from the volume change, and the test alone moves the clock. The
    // limit is exclusive: at 2999 ms the volume still shows, at 3000 ms it is gone and the expiry
    // is back to 0.
    const double shownAt = editor.nowMs;
    core().SampleEditor().Tick(shownAt + 2999.0);
    EXPECT_TRUE(dialog.contents.volumeShown);
    core().SampleEditor().Tick(shownAt + 3000.0);
    EXPECT_FALSE(dialog.contents.volumeShown);
    EXPECT_EQ(core().VolumeDisplayExpiryMs(), 0.0);

    // Shown while the audition plays, and for three seconds after it.
    core().SampleEditor().Play(true);
    EXPECT_TRUE(dialog.contents.volumeShown);
    // Ten seconds is well past the three-second limit, so only the running audition can keep the
    // volume on show here.
    editor.nowMs += 10000.0;
    core().SampleEditor().Tick(editor.nowMs);
    EXPECT_TRUE(dialog.contents.volumeShown);
    core().SampleEditor().Play(false);
    // The clock has not moved since the stop, so the three seconds now count from the end of the
    // audition and not from its start.
    core().SampleEditor().Tick(editor.nowMs + 2999.0);
    EXPECT_TRUE(dialog.contents.volumeShown);
    core().SampleEditor().Tick(editor.nowMs + 3000.0);
    EXPECT_FALSE(dialog.contents.volumeShown);
}

TEST_F(SampleDialogsFollowTest, ThePlayCursorRunsFromTheAuditionsStartAtTheSamplesRate) {
    struct Case {
        const char* what;
        std::int32_t rate;  // 0: bytes that are no WAV image
        std::int32_t start, end;
        double elapsedMs;
        double cursor;
    };
    // The cursor is start + elapsed ms * rate / 1000, held at the selection's end. For the second
    // case that is 1000 + 250 * 8000 / 1000 = 3000; the third would reach 16000 but stops at 4000.
    const Case cases[] = {
        {"at its own rate", 16000, 0, 32000, 500.0, 8000.0},
        {"from the selection's start", 8000, 1000, 32000, 250.0, 3000.0},
        {"held at the selection's end", 16000, 0, 4000, 1000.0, 4000.0},
        {"32000 when the rate is unknown", 0, 0, 32000, 500.0, 16000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(0, 32000, c.rate > 0 ? c.rate : 32000, "Pad");
        // Three bytes cannot be a WAV image, so no rate can be read from them. The slot keeps its
        // stored length and selection, which the cursor still needs.
        if (c.rate == 0) Slot(0).sample_data = {1, 2, 3};
        // Fill selects the whole sample, so the case's own selection has to be written after it.
        Slot(0).sample_start_smpl = c.start;
        Slot(0).sample_end_smpl = c.end;
        // The flag is set directly because OpenWaveformDialog is a toggle and would close a dialog
        // that is already open.
        dialog.open = true;
        // Each case starts a minute later, so a start time left over from the case before would
        // put the cursor far off.
        editor.nowMs += 60000.0;
        // Started elsewhere than by PLAY (the browser's audition switch).
        core().RestartAudition();
        ASSERT_TRUE(core().AuditionActive());
        core().SampleEditor().Tick(editor.nowMs + c.elapsedMs);
        EXPECT_TRUE(dialog.playing);
        EXPECT_DOUBLE_EQ(dialog.position, c.cursor);
        core().StopAudition();
        EXPECT_FALSE(dialog.playing) << "put away with the audition, before any tick";
        // A position of -1 means no cursor is drawn; 0 would be a real place, the first sample.
        EXPECT_EQ(dialog.position, -1.0);
    }
}

}  // namespace
}  // namespace zelk::test
