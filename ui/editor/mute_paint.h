// Painting the slots' mute flags by dragging across the mute chips: the
// first chip pressed decides whether the drag mutes or unmutes, and every
// slot passed over takes that state once per drag.
#pragma once

#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

// slot is the slot under the pointer, -1 for none; press starts a drag.
void PaintSlotMute(EditorCore& core, int slot, bool press);

}  // namespace zelk::vst3
