// A scene launched from the editor while the transport plays, rendered on a
// real engine block by block: the old patterns play up to the launch
// boundary, the scene's from there on, and the editor follows on its tick.
#include "tests/editor/scene_fixture.h"
#include "tests/engine/hooks_fixture.h"
#include "ui/editor/editor_timer.h"
#include "ui/editor/scene_commands.h"

namespace zelk::test {
namespace {

TEST(SceneLaunchRender, TheScenesPatternsStartAtTheNextBarWhileTheTransportPlays) {
    TemporaryUserData userData;
    HookedEngine hooked;
    vst3::EditorCore core(*hooked.engine, vst3::EngineLink(hooked.engine.get(), hooked.hooks), vst3::EditorServices{});
    SequencerDocument document = SceneDocument();
    SetGates(document, 0, 1, 16);  // track 1's second pattern plays every step
    document.chordPresets[1].patterns[0] = 2;
    document.scene_launch_resolution = 1;
    core.Document().sequencerDocument = document;
    core.Document().sequencerAttached = true;
    core.ResetPatternChoice();
    core.Link().SetUseSequencer(true);
    core.CommitSequencerEdit();

    hooked.PlayUntil(1.5);  // within the first bar
    vst3::LaunchSceneQuantized(core, 1);
    ASSERT_TRUE(core.State().pendingSceneLaunch.active);
    EXPECT_EQ(core.State().pendingSceneLaunch.launchStep, 16);
    vst3::EditorTimer timer(core);
    hooked.PlayUntil(3.9);
    timer.Tick();
    EXPECT_EQ(vst3::CurrentSceneIndex(core), 0);
    hooked.PlayUntil(8.0);
    timer.Tick();
    EXPECT_EQ(vst3::CurrentSceneIndex(core), 1) << "the editor follows the engine's switch";
    EXPECT_FALSE(core.State().pendingSceneLaunch.active);

    EXPECT_TRUE(hooked.NoteOnsBetween(0.0, 4.0).empty()) << "the first pattern has no gates";
    EXPECT_EQ(hooked.NoteOnsBetween(4.0, 8.0).size(), 16u) << "sixteen steps of the scene's pattern";
    EXPECT_EQ(hooked.NoteOnsBetween(3.9, 4.2).size(), 1u) << "from the bar line on";
}

}  // namespace
}  // namespace zelk::test
