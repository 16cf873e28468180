// The timer's side of scene launches: launches the engine took or scheduled
// itself (a learned controller, the host's "Scene" parameter), and the
// pending launch completed once the transport reaches its step.
#include <cmath>

#include "ui/editor/editor_core.h"
#include "ui/editor/scene_commands.h"

namespace zelk::vst3 {

namespace {

constexpr double kStepTolerance = 1e-9;

}  // namespace

void TakeSceneLaunches(EditorCore& core) {
    double beat = 0.0;
    while (const std::optional<std::int32_t> scene = core.Link().PopSceneLaunch(beat)) {
        const DocumentHolder& document = core.Document();
        if (!document.sequencerAttached ||
            static_cast<std::size_t>(*scene) >= document.sequencerDocument.chordPresets.size())
            continue;
        if (!std::isfinite(beat)) {
            SelectScene(core, *scene, true);
            continue;
        }
        const int stepsPer =
            StepsPerLaunch(document.sequencerDocument.scene_launch_resolution, core.Link().BeatsPerBar().value_or(4.0));
        core.State().pendingSceneLaunch =
            PendingLaunch{true, *scene, 0, static_cast<std::int32_t>(std::lround(beat * 4.0)), stepsPer};
        core.Views().RefreshSequencerPanel();
        core.Views().UpdateLaunchProgress();
    }
}

void UpdateTransportState(EditorCore& core) {
    EditorState& state = core.State();
    PendingLaunch& scene = state.pendingSceneLaunch;
    if (!scene.active && !state.pendingPatternLaunch.active) {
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
    state.lastStepPosition = pos;
    state.lastStepPositionValid = true;
}

}  // namespace zelk::vst3
