// The sampler panel's sample chips (EDIT, LOAD, SAVE) and the sample
// editor's name field.
#pragma once

#include <cstdint>

namespace zelk::vst3 {

class EditorCore;

// True when the tag is one of them.
bool ApplySampleControl(EditorCore& core, std::int32_t tag, double value);

}  // namespace zelk::vst3
