// valueChanged's work for the scene controls: the eight scene chips, the
// scene "Copy" and "Swap" chips and the scene editor's name field.
#pragma once

#include <cstdint>

namespace zelk::vst3 {

class EditorCore;

bool ApplySceneControl(EditorCore& core, std::int32_t tag, double value);

}  // namespace zelk::vst3
