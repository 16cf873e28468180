// Pattern choice and launch: at once with the transport stopped, at the
// next sixteenth while it plays, one waiting launch per track; and the
// pattern chips with the copy and swap modes through the control dispatch.
#include <gtest/gtest.h>

#include <vector>

#include "tests/editor/sequencer_edit_fixture.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/sequencer_commands.h"

namespace zelk::test {
namespace {

using vst3::ControlTag;

// Tests choosing a pattern for a track through the sequencer commands and through the window's
// chips, with a fake transport that records launches and snapshot pushes. With the transport
// stopped, a choice takes effect in the call itself. While it plays, the choice goes to the
// transport and into the track's entry in pendingPatternLaunches, and SetTrackPattern later
// carries it out. Copy and swap take two steps: one chip switches the mode on, and the next
// pattern chip names the target and ends it.
class PatternLaunchTest : public SequencerEditTest {
protected:
    // Counts patterns from 0, unlike the scene's stored number below.
    int Choice(int t) const { return core->CurrentPatternChoice().patternIndex[static_cast<std::size_t>(t)]; }
    // The number a scene keeps for a track, counted from 1, so pattern 7 is stored as 8. It is
    // empty when the scene holds none for that track.
    std::optional<std::int32_t> SceneChoice(int scene, int t) {
        return Sequencer().chordPresets[static_cast<std::size_t>(scene)].patterns[static_cast<std::size_t>(t)];
    }
    // A momentary chip reports its press and release.
    void Click(std::int32_t tag) {
        vst3::DispatchControl(*core, tag, 1.0);
        vst3::DispatchControl(*core, tag, 0.0);
    }
    // A toggle chip reports once per change.
    void Toggle(std::int32_t tag, double value = 1.0) { vst3::DispatchControl(*core, tag, value); }
};

// Checks every place a choice reaches at once: the current choice, the scene, the index list, the
// engine's image and the snapshot.
TEST_F(PatternLaunchTest, StoppedTransportSwitchesAtOnceWithoutAnUndoStep) {
    core->State().selectedTrack = 1;
    Sequencer().current_scene_index = 2;
    // Marks pattern 7, so the image at the end shows which pattern it was built from.
    Pattern(1, 7).resolution = 208;
    const int pushes = transport.snapshotPushes;
    // Slot 9 comes out as index 7, and the scene then keeps 7 + 1 = 8.
    vst3::SelectPatternForSlot(*core, 9);
    EXPECT_EQ(Choice(1), 7);
    EXPECT_EQ(SceneChoice(2, 1), 8);
    // Only the current scene, number 2, remembers the choice.
    EXPECT_FALSE(SceneChoice(0, 1).has_value());
    EXPECT_EQ(Sequencer().current_track_pattern_indices, (std::vector<std::int32_t>{0, 7, 0, 0, 0, 0}));
    EXPECT_TRUE(transport.launches.empty());
    EXPECT_GT(transport.snapshotPushes, pushes);
    EXPECT_FALSE(core->CanUndo());
    EXPECT_EQ(core->CurrentSequencerImage().tracks[1].resolution, 208);
}

TEST_F(PatternLaunchTest, PlayingTransportSchedulesTheNextSixteenth) {
    transport.playing = true;
    // Four sixteenths to a beat: 8.3 * 4 = 33.2, the next whole one is 34, and 34 / 4 = beat 8.5.
    transport.songPosition = 8.3;  // sixteenth 33.2
    core->State().selectedTrack = 2;
    vst3::SelectPatternForSlot(*core, 3);
    ASSERT_EQ(transport.launches.size(), 1u);
    EXPECT_DOUBLE_EQ(transport.launches[0].beat, 8.5);
    EXPECT_EQ(transport.launches[0].track, 2);
    // Entries are found by track number, which is why each track can have only one launch waiting.
    const vst3::PendingLaunch& pending = core->State().pendingPatternLaunches[2];
    EXPECT_TRUE(pending.active);
    EXPECT_EQ(pending.target, 3);
    EXPECT_EQ(pending.track, 2);
    EXPECT_EQ(pending.launchStep, 34);
    EXPECT_EQ(Choice(2), 0) << "the choice changes when the launch is due";
    // The scene takes the new number, 3 + 1 = 4, at once, while the current choice still waits.
    EXPECT_EQ(SceneChoice(0, 2), 4);

    vst3::SetTrackPattern(*core, 2, 3, false);  // the launch came due
    EXPECT_EQ(Choice(2), 3);
    // A launch carried out later leaves no undo step either, the same as with the transport
    // stopped.
    EXPECT_FALSE(core->CanUndo());
}

TEST_F(PatternLaunchTest, LaunchesOnTwoTracksInOneSixteenthBothWait) {
    transport.playing = true;
    // 4.1 * 4 = 16.4, so both launches wait for sixteenth 17. The second must not push out the
    // first.
    transport.songPosition = 4.1;
    core->State().selectedTrack = 0;
    vst3::SelectPatternForSlot(*core, 2);
    core->State().selectedTrack = 4;
    vst3::SelectPatternForSlot(*core, 5);
    const auto& pending = core->State().pendingPatternLaunches;
    EXPECT_TRUE(pending[0].active);
    EXPECT_EQ(pending[0].target, 2);
    EXPECT_TRUE(pending[4].active);
    EXPECT_EQ(pending[4].target, 5);
    EXPECT_EQ(pending[0].launchStep, pending[4].launchStep);
}

TEST_F(PatternLaunchTest, PatternChipsCompleteCopyAndSwapModes) {
    // Makes the source differ from an untouched pattern, so the comparison after the paste means
    // something.
    Pattern(0, 0).resolution = 204;
    const SequencerPattern first = Pattern(0, 0);
    Toggle(ControlTag::kPatternCopy);
    EXPECT_TRUE(core->State().patternCopyMode);
    // A chip's tag is the base tag plus the pattern index. The source is the pattern that is
    // current at this moment, here 0.
    Toggle(ControlTag::kPatternChip + 3);
    EXPECT_EQ(Pattern(0, 3), first);
    EXPECT_FALSE(core->State().patternCopyMode);
    EXPECT_EQ(Choice(0), 3) << "the pasted pattern becomes current";

    Pattern(0, 3).resolution = 8;
    // Both sides are copied before the swap, because the swap overwrites both.
    const SequencerPattern fourth = Pattern(0, 3);
    const SequencerPattern sixth = Pattern(0, 5);
    Toggle(ControlTag::kPatternCopy);
    Toggle(ControlTag::kPatternSwap);  // switches the copy mode off
    EXPECT_FALSE(core->State().patternCopyMode);
    EXPECT_TRUE(core->State().patternSwapMode);
    // The paste made pattern 3 current, so this swaps 3 with 5 and not 0 with 5.
    Toggle(ControlTag::kPatternChip + 5);
    EXPECT_EQ(Pattern(0, 5), fourth);
    EXPECT_EQ(Pattern(0, 3), sixth);
    // The choice moves to the target slot, which now holds the content that was current before.
    EXPECT_EQ(Choice(0), 5);
    EXPECT_FALSE(core->State().patternSwapMode);
    EXPECT_GT(views.indicatorUpdates, 0);
}

// Covers the chips that act on the whole pattern, the two exclusive lane edit modes, and a clear
// that waits for an answer.
TEST_F(PatternLaunchTest, PatternOperationsActOnPressAndClearAsksFirst) {
    Lane(0, 0, kLaneGate).lastStep = 6;
    vst3::DispatchControl(*core, ControlTag::kHalvePattern, 0.0);
    EXPECT_EQ(Lane(0, 0, kLaneGate).lastStep, 6) << "a release does nothing";
    vst3::DispatchControl(*core, ControlTag::kHalvePattern, 1.0);
    EXPECT_EQ(Lane(0, 0, kLaneGate).lastStep, 3);
    vst3::DispatchControl(*core, ControlTag::kDoublePattern, 1.0);
    // 6 halves to 3 and doubles back to 6, so an even length survives the round trip.
    EXPECT_EQ(Lane(0, 0, kLaneGate).lastStep, 6);

    Toggle(ControlTag::kLastA);
    EXPECT_EQ(core->State().laneEditMode, 1);
    Toggle(ControlTag::kLastL);
    // Choosing the second mode replaces the first without switching it off beforehand; only
    // switching the active one off gives 0.
    EXPECT_EQ(core->State().laneEditMode, 2);
    Toggle(ControlTag::kLastL, 0.0);
    EXPECT_EQ(core->State().laneEditMode, 0);

    core->State().selectedTrack = 1;
    // Makes index 4 current, which the question below shows as 4 + 1 = 5.
    vst3::SetTrackPattern(*core, 1, 4, true);
    // Gives the pattern something to lose, so that both "not yet" and "cleared" can be seen.
    Lane(1, 4, kLaneGate).steps[0] = 1;
    Click(ControlTag::kClearPattern);
    EXPECT_EQ(messages.confirmTitle, "Clear pattern");
    EXPECT_EQ(messages.confirmMessage, "Clear pattern 5 ?");
    EXPECT_EQ(messages.confirmLabelText, "Clear");
    EXPECT_EQ(Lane(1, 4, kLaneGate).steps[0], 1) << "nothing before the answer";
    messages.Confirm();
    EXPECT_EQ(Pattern(1, 4), vst3::MakeDefaultPattern());
}

}  // namespace
}  // namespace zelk::test
