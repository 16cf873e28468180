// Scene slots: their sequence counter, the scene writes of a document and
// scene requests launched on the launch grid.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/control/scene_snapshots.h"
#include "engine/sequencer/scene_launch.h"
#include "tests/engine/hooks_fixture.h"

namespace zelk {
namespace {

using test::HookedEngine;
using test::QuarterSnapshot;

TEST(SceneLaunchGrid, StepCountAndBeat) {
    // The count is 16 divided by the resolution, rounded down and at least 1: 3 gives 5 and 32
    // gives 1. Zero and negative values count as 1 and give 16.
    for (const auto& [resolution, steps] :
         {std::pair{1, 16}, {4, 4}, {8, 2}, {16, 1}, {0, 16}, {-7, 16}, {32, 1}, {3, 5}})
        EXPECT_EQ(SceneLaunchStepCount(resolution), steps) << resolution;
    struct Case {
        double position;
        int resolution;
        double beat;
    };
    const Case cases[] = {
        {3.1, 1, 4.0},  {4.0, 1, 8.0},  {3.1, 16, 3.25}, {3.1, 4, 4.0},   {0.0, 16, 0.25},
        {3.99, 8, 4.0}, {-0.1, 1, 0.0}, {-4.0, 1, 0.0},  {-5.3, 4, -5.0},
    };
    // Positions round down, not towards zero, before one step is added: -5.3 in quarters goes to
    // -6 and then -5, where truncation would give -4. A position already on the grid, such as
    // -4.0, still moves on by a whole step.
    for (const Case& c : cases) EXPECT_EQ(SceneLaunchBeat(c.position, c.resolution), c.beat) << c.position;
}

TEST(SceneSlots, TheCounterOnlyGrows) {
    auto owned = std::make_unique<Sequencer>();
    Sequencer& s = *owned;
    const auto snapshot = QuarterSnapshot(0);
    EXPECT_EQ(s.SceneSequence(3), 0u);
    s.StoreScene(3, nullptr, 0);  // emptying a slot never written leaves it at 0
    EXPECT_EQ(s.SceneSequence(3), 0u);
    s.StoreScene(3, snapshot.data(), snapshot.size());
    EXPECT_EQ(s.SceneSequence(3), 2u);
    EXPECT_TRUE(s.SceneStored(3));
    // The counter moves by 2 for this write as well, because emptying a filled slot changes it
    // just as storing does.
    s.StoreScene(3, snapshot.data(), snapshot.size() - 1);  // refused: the slot empties
    EXPECT_EQ(s.SceneSequence(3), 4u);
    EXPECT_FALSE(s.SceneStored(3));
    EXPECT_FALSE(s.LaunchSceneSlot(3, 4.0));
    s.StoreScene(3, snapshot.data(), snapshot.size());
    EXPECT_EQ(s.SceneSequence(3), 6u);
    EXPECT_TRUE(s.LaunchSceneSlot(3, 4.0));
    // Slots run from 0 to 7; a write outside them is ignored and a launch is refused.
    s.StoreScene(8, snapshot.data(), snapshot.size());
    s.StoreScene(-1, snapshot.data(), snapshot.size());
    EXPECT_FALSE(s.LaunchSceneSlot(8, 4.0));
    EXPECT_FALSE(s.LaunchSceneSlot(-1, 4.0));
}

TEST(SceneSlots, ApplySceneSnapshotsWritesAllEight) {
    HookedEngine h;
    Engine* e = h.engine.get();
    const Sequencer& s = e->GetSequencer();
    SceneSnapshotSet set;
    for (int i = 0; i < 3; ++i) set.snapshots[i] = QuarterSnapshot(i);
    set.sceneLaunchResolution = 8;
    set.currentScene = 2;
    ApplySceneSnapshots(*e, set);
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t c = s.SceneSequence(i);
        // Only the three filled slots have a counter that moved, and it is even once the write has
        // finished. The empty ones stay at 0.
        EXPECT_EQ(i < 3, c != 0 && c % 2 == 0) << i;
        EXPECT_EQ(s.SceneStored(i), i < 3) << i;
    }
    EXPECT_EQ(s.SceneLaunchResolution(), 8);
    EXPECT_EQ(e->CurrentScene(), 2);
    // A set with a shorter list empties that slot; its counter still grows.
    set.snapshots[2].resize(100);
    set.currentScene = 12;
    ApplySceneSnapshots(*e, set);
    EXPECT_FALSE(s.SceneStored(2));
    // This is the slot's second write, so 2 became 4 even though the data was refused.
    EXPECT_EQ(s.SceneSequence(2), 4u);
    EXPECT_EQ(e->CurrentScene(), 7);
}

TEST(SceneSlots, ARequestLaunchesTheSlotOnTheGridAndReportsTheBeat) {
    HookedEngine h;
    Engine* e = h.engine.get();
    h.hooks.setSequencerSnapshot(e, QuarterSnapshot(0).data(), 11112);
    SceneSnapshotSet set;
    set.snapshots[1] = QuarterSnapshot(12);
    // Resolution 1 launches on whole bars of four beats, so a request made at 1.1 waits until 4.0.
    set.sceneLaunchResolution = 1;
    ApplySceneSnapshots(*e, set);
    h.PlayUntil(1.1);
    e->RequestScene(0);  // empty slot: reported, not scheduled
    e->RequestScene(1);
    double beat = 0.0;
    // Reports come out in the order of the requests: slot 0 first, with NaN as its beat since
    // nothing was scheduled.
    EXPECT_EQ(h.hooks.popSceneLaunch(e, &beat), 0);
    EXPECT_TRUE(std::isnan(beat));
    EXPECT_EQ(h.hooks.popSceneLaunch(e, &beat), 1);
    EXPECT_EQ(beat, 4.0);
    h.PlayUntil(5.5);
    // Beats 2 and 3 still play 62 and 63 from the first snapshot. From beat 4 the scene's
    // transpose of 12 turns 64 and 65 into 76 and 77.
    EXPECT_EQ(h.NoteOnsBetween(1.1, 5.5), (std::vector<int>{62, 63, 76, 77}));
}

TEST(SceneSlots, ARefusedReadKeepsTheRequestAlreadyMade) {
    auto owned = std::make_unique<Sequencer>();
    Sequencer& s = *owned;
    const auto snapshot = QuarterSnapshot(7);
    s.StoreScene(1, snapshot.data(), snapshot.size());
    s.StoreScene(2, snapshot.data(), snapshot.size());
    s.StoreScene(2, nullptr, 0);  // emptied: a read copies and then refuses
    s.SetSnapshot(QuarterSnapshot(0).data(), kSnapshotIntCount);
    ASSERT_TRUE(s.LaunchSceneSlot(1, 0.5));
    EXPECT_FALSE(s.LaunchSceneSlot(2, 0.5));
    s.RunBlock({true, 120.0, 0.0, 4.0}, 48000.0, 480);
    // Each block of 480 samples covers 0.02 beats, and the loop runs past beat 0.5, where the
    // launch is due.
    for (double p = 0.02; p < 0.6; p += 0.02) s.RunBlock({true, 120.0, p, 4.0}, 48000.0, 480);
    // The base snapshot has a transpose of 0, so 7 can only come from the scene launched out of
    // slot 1.
    EXPECT_EQ(s.TargetImage().tracks[0].transpose, 7);
}

}  // namespace
}  // namespace zelk
