// valueChanged's work for every tagged control: the slot pads first (they
// complete the copy-slot mode), then, for any other tag, a waiting
// copy-slot mode is ended before the tag's family acts. Each family of
// tags has its own handler next to the commands it calls.
#pragma once

#include <cstdint>

namespace zelk::vst3 {

class EditorCore;

// One family of tags: handles the tag and answers true, or answers false
// for a tag outside the family.
using ControlFamilyHandler = bool (*)(EditorCore& core, std::int32_t tag, double value);

void DispatchControl(EditorCore& core, std::int32_t tag, double value);

// valueChanged's reading of a control's value.
inline bool IsPressed(double value) { return value > 0.5; }

}  // namespace zelk::vst3
