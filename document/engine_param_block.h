// The one builder of the parameter block that carries the sampler part of a
// preset to the engine (layout in document/records/param_block_layout.h).
#pragma once

#include <cstdint>

#include "document/records/param_block_layout.h"

namespace zelk {

struct PresetRecord;

// Flattens the record into out without clamping or converting anything.
// The one builder for every producer of a block.
void BuildEngineParamBlock(const PresetRecord& record, std::int32_t* out);
EngineParamBlock BuildEngineParamBlock(const PresetRecord& record);

}  // namespace zelk
