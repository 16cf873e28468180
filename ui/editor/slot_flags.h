// The six slots' mute and solo flags together: whether any slot is soloed,
// and painting the mute flags by dragging across the mute chips (the first
// chip pressed decides whether the drag mutes or unmutes; every slot passed
// over takes that state once per drag).
#pragma once

#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

bool AnySlotSoloed(const PresetRecord& preset);

// slot is the slot under the pointer, -1 for none; press starts a drag.
void PaintSlotMute(EditorCore& core, int slot, bool press);

}  // namespace zelk::vst3
