// The timer's side of launches: scene launches the engine took or scheduled
// itself (a learned controller, the host's "Scene" parameter), and the
// pending scene and pattern launches completed once the transport reaches
// their step.
#include <cmath>

#include "ui/editor/editor_core.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/sequencer_commands.h"

namespace zelk::vst3 {

namespace {

constexpr double kStepTolerance = 1e-9;

bool AnyPatternLaunch(const EditorState& state) {
    for (const PendingLaunch& launch : state.pendingPatternLaunches)
        if (launch.active) return true;
    return false;
}

}  // namespace

void TakeSceneLaunches(EditorCore& core) {
    double beat = 0.0;
    while (const std::optional<std::int32_t> scene = core.Link().PopSceneLaunch(beat)) {
        if (!IsScene(core, *scene)) continue;
        if (!std::isfinite(beat)) {
            SelectScene(core, *scene, true);
            continue;
        }
        const int stepsPer = StepsPerLaunch(core.Document().sequencerDocument.scene_launch_resolution);
        core.State().pendingSceneLaunch =
            PendingLaunch{true, *scene, 0, static_cast<std::int32_t>(std::lround(beat * 4.0)), stepsPer};
        core.Views().RefreshSequencerPanel();
        core.Views().UpdateLaunchProgress();
    }
}

void UpdateTransportState(EditorCore& core) {
    EditorState& state = core.State();
    PendingLaunch& scene = state.pendingSceneLaunch;
    if (!scene.active && !AnyPatternLaunch(state)) {
        state.lastStepPositionValid = false;
        return;
    }
    const std::optional<double> position = core.Link().CurrentStepPosition();
    if (!position) {
        // Stopped before the boundary: the launch happens now, pushed.
        if (scene.active) {
            scene.active = false;
            SelectScene(core, scene.target, true);
        }
        for (PendingLaunch& launch : state.pendingPatternLaunches) {
            if (!launch.active) continue;
            launch.active = false;
            SetTrackPattern(core, launch.track, launch.target, true);
        }
        state.lastStepPositionValid = false;
        return;
    }
    const double pos = *position;
    const bool jumpedBack = state.lastStepPositionValid && pos + kStepTolerance < state.lastStepPosition;
    const auto due = [&](const PendingLaunch& launch) {
        return pos + kStepTolerance >= launch.launchStep ||
               (jumpedBack && launch.launchStep > state.lastStepPosition + kStepTolerance);
    };
    if (scene.active && due(scene)) {
        scene.active = false;
        SelectScene(core, scene.target, false);
    }
    // The engine switched the track itself: the editor follows, pushing nothing.
    for (PendingLaunch& launch : state.pendingPatternLaunches) {
        if (!launch.active || !due(launch)) continue;
        launch.active = false;
        SetTrackPattern(core, launch.track, launch.target, false);
    }
    state.lastStepPosition = pos;
    state.lastStepPositionValid = true;
}

}  // namespace zelk::vst3
