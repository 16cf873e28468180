/*
 * Copies a parsed scene set into an engine: the eight lists and the launch resolution go to the
 * sequencer, the current scene to the engine.
 */
#include "engine/control/scene_snapshots.h"

#include <algorithm>

#include "engine/engine.h"

namespace zelk {

void ApplySceneSnapshots(Engine& engine, const SceneSnapshotSet& set) {
    Sequencer& sequencer = engine.GetSequencer();
    for (int i = 0; i < kSceneSnapshotCount; ++i) {
        const std::vector<std::int32_t>& list = set.snapshots[static_cast<std::size_t>(i)];
        sequencer.StoreScene(i, list.data(), list.size());
    }
    sequencer.SetSceneLaunchResolution(set.sceneLaunchResolution);
    // Clamped to 0..7, so -1 becomes scene 0.
    engine.SetCurrentScene(std::clamp(set.currentScene, 0, kSceneSnapshotCount - 1));
}

}  // namespace zelk
