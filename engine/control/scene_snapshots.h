// Writes the eight scene snapshots of a document into the engine's scene
// slots, with the launch resolution and the current scene.
#pragma once

#include "engine/control/image_builder.h"

namespace zelk {

class Engine;

// Each acceptable snapshot is stored; every other list empties its slot.
void ApplySceneSnapshots(Engine& engine, const SceneSnapshotSet& set);

}  // namespace zelk
