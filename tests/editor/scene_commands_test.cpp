// The scene commands over a core holding a sequencer document: launch
// boundaries, selecting and launching scenes with a playing or stopped
// transport, the timer completing launches, the chip click rule with its
// double click, copy and swap with undo, and the scene editor's commands.
#include <cmath>
#include <limits>
#include <string>

#include "tests/editor/scene_fixture.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_timer.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/sequencer_commands.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::test {
namespace {

using vst3::ControlTag;

// NextLaunchStep takes the first multiple of the launch grid above the position. At 31.5 on a grid
// of 16 that is 32, and at 32.0 it is 48, because a launch asked for on a boundary waits for the
// next one.
TEST(SceneLaunchStep, TheFirstBoundaryStrictlyAfterThePosition) {
    // Counted in sixteenths from the song's start, as the engine counts them.
    struct Case {
        int resolution;
        double position;
        int steps;
        int launchStep;
    };
    // The resolution divides a bar of 16 steps, so 2 gives a grid of 8 and 8 gives 2; zero and
    // negative values count as a whole bar. Negative positions need rounding down, not towards
    // zero: -4.5 on a grid of 4 lies between -8 and -4 and must give -4, where truncating would
    // give 0.
    const Case cases[] = {
        {1, 31.5, 16, 32}, {1, 32.0, 16, 48}, {16, 5.2, 1, 6},  {4, 3.99, 4, 4},  {8, 0.0, 2, 2},
        {0, 7.0, 16, 16},  {-3, 7.0, 16, 16}, {1, -0.5, 16, 0}, {4, -4.5, 4, -4}, {2, 9.0, 8, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "res " << c.resolution << " at " << c.position);
        const int steps = vst3::StepsPerLaunch(c.resolution);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(vst3::NextLaunchStep(c.position, steps), c.launchStep);
    }
}

using SceneCommandsTest = SceneTest;

// Scenes store patterns counted from 1 while the tracks hold them from 0, and values outside 1 to
// 8 go to the nearest end: 5 becomes 4, 12 becomes 7, -4 becomes 0 and the missing choice becomes
// 0.
TEST_F(SceneCommandsTest, SelectingASceneMakesItsPatternsCurrentAndEnablesItsMissingChoices) {
    Scene(2).patterns = {5, std::nullopt, 8, 12, -4, 3};
    const std::size_t steps = UndoSteps();
    vst3::SelectScene(*core, 2, true);
    EXPECT_EQ(Sequencer().current_scene_index, 2);
    const std::vector<int> expected = {4, 0, 7, 7, 0, 2};
    for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(TrackPattern(t), expected[static_cast<std::size_t>(t)]) << t;
    EXPECT_EQ(Sequencer().current_track_pattern_indices, std::vector<std::int32_t>(expected.begin(), expected.end()));
    EXPECT_EQ(Scene(2).patterns[1], 1) << "a missing choice becomes the first pattern";
    EXPECT_EQ(UndoSteps(), steps) << "selecting a scene is no undo step";
    EXPECT_EQ(fake.snapshotPushes, 1);
    // Following the engine pushes nothing back.
    vst3::SelectScene(*core, 0, false);
    EXPECT_EQ(fake.snapshotPushes, 1);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 0);
    // No such scene: nothing.
    vst3::SelectScene(*core, 8, true);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 0);
}

TEST_F(SceneCommandsTest, ALaunchWaitsForTheBoundaryWhilePlayingAndHappensAtOnceWhenStopped) {
    Sequencer().scene_launch_resolution = 1;
    Scene(3).patterns = {2, 2, 2, 2, 2, 2};
    // The fixture's transport starts stopped, so nothing is scheduled, and the scene's pattern 2
    // is already index 1 on the track when the call returns.
    vst3::LaunchSceneQuantized(*core, 3);
    EXPECT_TRUE(fake.scheduled.empty());
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 3) << "stopped: at once";
    EXPECT_EQ(TrackPattern(0), 1);

    fake.playing = true;
    // The beat is in quarter notes: 31.5 / 4 puts the position at sixteenth 31.5. On a grid of one
    // bar the launch falls on step 32, which the engine receives as beat 8.0.
    fake.beat = 31.5 / 4;
    Scene(5).patterns = {4, 4, 4, 4, 4, 4};
    vst3::LaunchSceneQuantized(*core, 5);
    ASSERT_EQ(fake.scheduled.size(), 1u);
    EXPECT_DOUBLE_EQ(fake.scheduled[0].beat, 8.0);
    EXPECT_FALSE(fake.scheduled[0].snapshot.empty());
    // A reference into the editor's state, so the checks after the ticks below read the values of
    // that moment and not a copy from here.
    const vst3::PendingLaunch& pending = core->State().pendingSceneLaunch;
    EXPECT_TRUE(pending.active);
    EXPECT_EQ(pending.target, 5);
    EXPECT_EQ(pending.launchStep, 32);
    EXPECT_EQ(pending.stepsPerLaunch, 16);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 3) << "the document waits for the engine";
    EXPECT_GE(views.progressUpdates, 1);

    // The timer follows the engine when the position reaches the step.
    vst3::EditorTimer timer(*core);
    fake.beat = 7.99;
    timer.Tick();
    EXPECT_TRUE(pending.active);
    const int pushes = fake.snapshotPushes;
    fake.beat = 8.0;
    timer.Tick();
    EXPECT_FALSE(pending.active);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 5);
    EXPECT_EQ(TrackPattern(0), 3);
    EXPECT_EQ(fake.snapshotPushes, pushes) << "nothing pushed back";
}

TEST_F(SceneCommandsTest, APendingLaunchCompletesOnALoopBackAndWithAPushOnAStop) {
    vst3::EditorTimer timer(*core);
    fake.playing = true;
    Sequencer().scene_launch_resolution = 1;
    fake.beat = 14.5;  // step 58: the launch waits for step 64
    vst3::LaunchSceneQuantized(*core, 1);
    ASSERT_EQ(core->State().pendingSceneLaunch.launchStep, 64);
    // Steps 58 and 62 lie before step 64, and so does step 1 after the loop. Reaching the launch
    // step can't be what completes this launch, so the timer has to notice that the position went
    // backwards between two ticks.
    timer.Tick();
    fake.beat = 15.5;
    timer.Tick();
    EXPECT_TRUE(core->State().pendingSceneLaunch.active);
    fake.beat = 0.25;  // the host looped back over the launch point
    timer.Tick();
    EXPECT_FALSE(core->State().pendingSceneLaunch.active);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 1);

    // Step 4 on a grid of one bar waits for step 16, which the transport won't reach because it
    // stops first.
    fake.beat = 1.0;
    vst3::LaunchSceneQuantized(*core, 4);
    timer.Tick();
    const int pushes = fake.snapshotPushes;
    const std::size_t steps = UndoSteps();
    // The transport stops short of the boundary, so the engine has not switched by itself.
    // Completing the launch therefore pushes the snapshot once, and still adds no undo step.
    fake.playing = false;
    timer.Tick();
    EXPECT_FALSE(core->State().pendingSceneLaunch.active);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 4);
    EXPECT_EQ(fake.snapshotPushes, pushes + 1) << "stopped first: pushed";
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(SceneCommandsTest, APendingPatternLaunchCompletesAtItsStepOrWithAPushOnAStop) {
    vst3::EditorTimer timer(*core);
    fake.playing = true;
    fake.beat = 2.1;  // step 8.4: the track switches at step 9
    core->State().selectedTrack = 2;
    vst3::SelectPatternForSlot(*core, 5);
    const vst3::PendingLaunch& pending = core->State().pendingPatternLaunches[2];
    ASSERT_TRUE(pending.active);
    EXPECT_EQ(pending.launchStep, 9);
    timer.Tick();
    EXPECT_EQ(TrackPattern(2), 0);
    const int pushes = fake.snapshotPushes;
    fake.beat = 2.25;
    timer.Tick();
    EXPECT_FALSE(pending.active);
    EXPECT_EQ(TrackPattern(2), 5);
    EXPECT_EQ(fake.snapshotPushes, pushes) << "the engine switched it already";

    vst3::SelectPatternForSlot(*core, 1);
    ASSERT_TRUE(pending.active);
    fake.playing = false;
    timer.Tick();
    EXPECT_FALSE(pending.active);
    EXPECT_EQ(TrackPattern(2), 1);
    EXPECT_EQ(fake.snapshotPushes, pushes + 1) << "stopped first: pushed";
}

TEST_F(SceneCommandsTest, TheEnginesOwnLaunchesAreTakenOverOnTheTick) {
    vst3::EditorTimer timer(*core);
    Sequencer().scene_launch_resolution = 4;
    // Three launches in order: NaN as the beat means switch now, 9 names no scene and has to be
    // skipped without blocking the queue, and beat 8.0 is step 32. One tick must take all three,
    // or scene 6 would not be pending after it.
    fake.launches = {{2, std::numeric_limits<double>::quiet_NaN()}, {9, 1.0}, {6, 8.0}};
    fake.playing = true;
    timer.Tick();
    EXPECT_EQ(Sequencer().current_scene_index, 2) << "switched at once";
    const vst3::PendingLaunch& pending = core->State().pendingSceneLaunch;
    EXPECT_TRUE(pending.active) << "scene 9 is dropped, scene 6 scheduled";
    EXPECT_EQ(pending.target, 6);
    EXPECT_EQ(pending.launchStep, 32);
    EXPECT_EQ(pending.stepsPerLaunch, 4);
}

TEST_F(SceneCommandsTest, ASecondClickWithin350MsOpensTheEditorInsteadOfLaunching) {
    // The chip is sent 1 and then 0, and both count as clicks: the time between them decides, not
    // the value.
    vst3::DispatchControl(*core, ControlTag::kSceneChip + 1, 1);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 1);
    EXPECT_FALSE(dialog.open);
    vst3::SelectScene(*core, 0, true);
    nowMs += 349;
    vst3::DispatchControl(*core, ControlTag::kSceneChip + 1, 0);
    EXPECT_TRUE(dialog.open);
    EXPECT_EQ(dialog.scene, 1);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 0) << "the second click launched nothing";
    vst3::CloseSceneEditor(*core);
    // The limit itself is outside the window: 349 ms still pairs two clicks and 350 ms does not.
    nowMs += 350;
    vst3::DispatchControl(*core, ControlTag::kSceneChip + 1, 1);
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 1) << "350 ms apart: a launch";
}

TEST_F(SceneCommandsTest, SwapExchangesWithTheCurrentSceneEndsTheModeLaunchesAndUndoes) {
    Scene(0).name = "Intro";
    Scene(0).patterns = {1, 1, 1, 1, 1, 1};
    Scene(4).name = "Drop";
    Scene(4).patterns = {3, 3, 3, 3, 3, 3};
    // The scenes above were written straight into the document. Starting the history here makes
    // the undo below return to exactly these names.
    core->ResetUndoHistory();
    vst3::DispatchControl(*core, ControlTag::kSceneSwap, 1);
    EXPECT_TRUE(core->State().sceneSwapMode);
    nowMs += 1000;
    vst3::DispatchControl(*core, ControlTag::kSceneChip + 4, 1);
    EXPECT_FALSE(core->State().sceneSwapMode);
    EXPECT_EQ(Scene(0).name, "Drop");
    EXPECT_EQ(Scene(4).name, "Intro");
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 4) << "the target scene is launched";
    // Scene 4 now holds what scene 0 had, pattern 1, which is index 0. Launching its old patterns
    // would have left index 2.
    EXPECT_EQ(TrackPattern(0), 0);
    core->Undo();
    EXPECT_EQ(Scene(0).name, "Intro");
    EXPECT_EQ(Scene(4).name, "Drop");

    // With the current scene itself: nothing swapped, the mode still ends.
    vst3::SelectScene(*core, 4, true);
    vst3::DispatchControl(*core, ControlTag::kSceneSwap, 1);
    // Keeps this click well away from the previous one on the same chip, so it can't count as the
    // second half of a double click.
    nowMs += 1000;
    vst3::DispatchControl(*core, ControlTag::kSceneChip + 4, 1);
    EXPECT_FALSE(core->State().sceneSwapMode);
    EXPECT_EQ(Scene(4).name, "Drop");
}

TEST_F(SceneCommandsTest, CopyTakesTheCurrentScenePastesOnAClickAndUndoesAndExcludesSwap) {
    Scene(2).name = "Held";
    vst3::SelectScene(*core, 2, true);
    core->State().modeTicks = 40;
    vst3::DispatchControl(*core, ControlTag::kSceneSwap, 1);
    vst3::DispatchControl(*core, ControlTag::kSceneCopy, 1);
    EXPECT_TRUE(core->State().sceneCopyMode);
    EXPECT_FALSE(core->State().sceneSwapMode);
    EXPECT_EQ(core->State().modeTicks, 0);
    ASSERT_TRUE(core->State().sceneClipboard);
    EXPECT_EQ(core->State().sceneClipboard->name, "Held");
    // Copy again: off, the clipboard kept.
    Scene(2).name = "Changed";
    vst3::DispatchControl(*core, ControlTag::kSceneCopy, 0);
    EXPECT_FALSE(core->State().sceneCopyMode);
    EXPECT_EQ(core->State().sceneClipboard->name, "Held");
    // One update for each of the three dispatches so far: swap on, copy on, copy off.
    EXPECT_EQ(views.ledUpdates, 3);
    // A click with the copy mode on ends it and launches the scene; a second
    // click then opens the editor, since no mode waits any more.
    vst3::DispatchControl(*core, ControlTag::kSceneCopy, 1);
    ASSERT_EQ(core->State().sceneClipboard->name, "Changed") << "copied anew when switched on";
    nowMs += 1000;
    vst3::DispatchControl(*core, ControlTag::kSceneChip + 6, 1);
    EXPECT_FALSE(core->State().sceneCopyMode);
    EXPECT_EQ(Scene(6).name, "Changed") << "pasted";
    EXPECT_EQ(vst3::CurrentSceneIndex(*core), 6);
    // 100 ms is inside the double-click window, and the click that pasted counts as its first
    // half.
    nowMs += 100;
    vst3::DispatchControl(*core, ControlTag::kSceneChip + 6, 0);
    EXPECT_TRUE(dialog.open);
    vst3::CloseSceneEditor(*core);
    // One Undo empties the name again although a launch and the opening of the editor came after
    // the paste, so neither of those added a step.
    core->Undo();
    EXPECT_EQ(Scene(6).name, "") << "the paste is one undo step";
}

TEST_F(SceneCommandsTest, TheSceneEditorRenamesAndSetsEveryTracksPattern) {
    Scene(1).name = "Verse";
    vst3::OpenSceneEditor(*core, 1);
    ASSERT_TRUE(dialog.open);
    EXPECT_EQ(dialog.name, "Verse");
    EXPECT_EQ(dialog.selectedPattern, 0);
    EXPECT_EQ(dialog.accent, vst3::kNoTrackColor);
    EXPECT_EQ(core->State().sceneEditorScene, 1);
    // 3 then 3 chooses none; 9 is no chip.
    vst3::ChooseScenePattern(*core, 3);
    vst3::ChooseScenePattern(*core, 3);
    EXPECT_EQ(dialog.selectedPattern, 0);
    vst3::ChooseScenePattern(*core, 9);
    EXPECT_EQ(core->State().sceneEditorPatternChoice, 0);
    vst3::ChooseScenePattern(*core, 5);
    dialog.typed = "  \tChorus \n";
    const std::size_t steps = UndoSteps();
    vst3::ApplySceneEditor(*core);
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(core->State().sceneEditorScene, -1);
    EXPECT_EQ(Scene(1).name, "Chorus");
    for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(Scene(1).patterns[static_cast<std::size_t>(t)], 5);
    EXPECT_EQ(TrackPattern(0), 0) << "not the current scene: only the scene changes";
    EXPECT_EQ(UndoSteps(), steps + 1);

    // For the current scene the new patterns play at once.
    nowMs += 1000;
    vst3::OpenSceneEditor(*core, 0);
    vst3::ChooseScenePattern(*core, 5);
    dialog.typed = "";
    vst3::ApplySceneEditor(*core);
    for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(TrackPattern(t), 4) << t;
    core->Undo();
    EXPECT_EQ(Scene(0).patterns[0], std::nullopt);
}

TEST_F(SceneCommandsTest, ANameOfSpacesEmptiesANamedSceneAndChangesNothingOnAnUnnamedOne) {
    Scene(3).name = "Named";
    vst3::OpenSceneEditor(*core, 3);
    // Trimming turns the three spaces into an empty name. On a scene called Named that is an edit;
    // on a scene without a name the old and new values are equal, and the command must leave the
    // history alone.
    dialog.typed = "   ";
    vst3::ApplySceneEditor(*core);
    EXPECT_EQ(Scene(3).name, "");
    const std::size_t steps = UndoSteps();
    nowMs += 1000;
    vst3::OpenSceneEditor(*core, 3);
    dialog.typed = "   ";
    vst3::ApplySceneEditor(*core);
    EXPECT_EQ(UndoSteps(), steps) << "no change, no undo step";
    // Cancel keeps everything.
    vst3::OpenSceneEditor(*core, 3);
    dialog.typed = "Other";
    vst3::CloseSceneEditor(*core);
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(Scene(3).name, "");
}

TEST_F(SceneCommandsTest, NamesAreCutAtWholeCharactersForTheSceneAndItsChip) {
    const std::string e = "\xC3\xA9";             // two bytes
    const std::string note = "\xF0\x9D\x84\x9E";  // four bytes
    struct Case {
        std::string typed;
        std::string stored;
    };
    // The limit is 30 bytes, not characters, and a character that would straddle it is dropped
    // whole. 29 letters and a two-byte character make 31 bytes, and cutting at 30 would leave half
    // of it, so 29 remain. After 28 letters the same character just fits, and the b goes.
    const Case names[] = {
        {std::string(30, 'a'), std::string(30, 'a')},
        {std::string(31, 'a'), std::string(30, 'a')},
        {std::string(29, 'a') + e, std::string(29, 'a')},  // the 30th byte starts a character
        {std::string(28, 'a') + e + "b", std::string(28, 'a') + e},
        {std::string(27, 'a') + note, std::string(27, 'a')},
        {" \xA0x\xA0", "\xA0x\xA0"},  // high bytes are no white space
    };
    for (const Case& c : names) EXPECT_EQ(vst3::TrimSceneName(c.typed), c.stored) << c.typed;

    // A name of up to 10 bytes is shown as it is. A longer one keeps at most 9 bytes, cut back to
    // a whole character, plus a three-byte ellipsis: 7 letters and a four-byte character make 11,
    // nine would split the character, so the 7 letters are left. An empty name shows the scene's
    // number counted from 1.
    const Case labels[] = {
        {"", "Scene 1"},
        {"ten bytes!", "ten bytes!"},
        {"eleven byte", std::string("eleven by") + "\xE2\x80\xA6"},
        {std::string(8, 'a') + e + "z", std::string(8, 'a') + "\xE2\x80\xA6"},
        {std::string(7, 'a') + note, std::string(7, 'a') + "\xE2\x80\xA6"},
    };
    for (const Case& c : labels) {
        Scene(0).name = c.typed;
        EXPECT_EQ(vst3::FormatSceneLabel(*core, 0), c.stored) << c.typed;
    }
    EXPECT_EQ(vst3::FormatSceneLabel(*core, 8), "Scene 9");
    EXPECT_EQ(vst3::FormatSceneLabel(*core, -1), "Scene 0");
}

TEST_F(SceneCommandsTest, ASceneHasContentWhenAChosenPatternHasAGateWithinItsLength) {
    SetGates(Sequencer(), 2, 3, 0);
    Sequencer().tracks[2].patterns[3].lanes[kLaneGate].steps[20] = 1;
    Scene(1).patterns[2] = 4;
    Sequencer().tracks[2].patterns[3].lanes[kLaneGate].lastStep = 16;
    EXPECT_FALSE(vst3::SceneHasContent(Sequencer(), 1)) << "the gate lies past the pattern's length";
    // A length is a count: 21 lets indices 0 to 20 play, so the gate at 20 is just inside, while
    // 16 ended at index 15.
    Sequencer().tracks[2].patterns[3].lanes[kLaneGate].lastStep = 21;
    EXPECT_TRUE(vst3::SceneHasContent(Sequencer(), 1));
    // A length beyond the stored steps must stop at their end instead of reading past them.
    Sequencer().tracks[2].patterns[3].lanes[kLaneGate].lastStep = 999;
    EXPECT_TRUE(vst3::SceneHasContent(Sequencer(), 1));
    Scene(1).patterns[2] = 9;
    EXPECT_FALSE(vst3::SceneHasContent(Sequencer(), 1));
    EXPECT_FALSE(vst3::SceneHasContent(Sequencer(), 8));
    EXPECT_FALSE(vst3::SceneHasContent(Sequencer(), -1));
    // Slot parameters 18 to 25 stand for scenes 0 to 7, and the number after them belongs to no
    // scene.
    EXPECT_EQ(vst3::SceneOfSlotParam(18), 0);
    EXPECT_EQ(vst3::SceneOfSlotParam(25), 7);
    EXPECT_EQ(vst3::SceneOfSlotParam(26), -1);
}

}  // namespace
}  // namespace zelk::test
