// What the plain low-pass tracking and the whole-group tracking on AVX2
// share.
#pragma once

#include <cstdint>

#include "engine/sampler/filter_designs.h"
#include "engine/sampler/voice_filter.h"
#include "engine/sampler/voice_lanes.h"

namespace zelk {

// The low-pass changes of a group's re-evaluation rows, row k at frame
// first + 16 k: bit 4 k + l of changed for lane l, which takes the design
// of index design[k][l] from there, in row and then lane order. False, with
// q.changeCount as it was, when the piece's changes are full.
bool TakeRowChanges(LaneGroup& q, std::uint32_t changed, const std::int32_t (*design)[kLanes], int first,
                    SlotFilterDesigns* const* designs, const VoiceFilterParams* const* params) noexcept;

}  // namespace zelk
