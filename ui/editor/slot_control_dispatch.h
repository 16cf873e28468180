// valueChanged's work for the slot pads, record pads and mute chips, the
// selected slot's chips and title, the input switch, and the top bar's
// chips; and the end of a waiting copy-slot mode on any other control.
#pragma once

#include <cstdint>

namespace zelk::vst3 {

class EditorCore;

// The slot pads: select the slot, or complete a waiting copy-slot mode.
bool ApplySlotPadControl(EditorCore& core, std::int32_t tag, double value);
// Any tag but the COPY chip ends a waiting copy-slot mode, then goes on to
// its own family: always false.
bool CancelCopySlotForControl(EditorCore& core, std::int32_t tag, double value);
// The record pads, mute chips, the selected slot's chips, title and input
// switch, and the top bar's chips; false for other tags.
bool ApplySlotControl(EditorCore& core, std::int32_t tag, double value);

}  // namespace zelk::vst3
