// The stage kernels over lane groups, written once for any lane type O:
// O::D holds four doubles, O::F four floats, O::M four lane masks, O::DM
// masks double lanes. Each translation unit that includes this gives its
// own O, so an instruction set's kernels stay inside the unit built for it.
// The arithmetic is the voice's own, step for step: the same products, sums
// and conversions in the same order, so every lane type gives the same bits.
#pragma once

#include <cstdint>

#include "engine/sampler/voice_filter_stages.h"
#include "engine/sampler/voice_lanes.h"
#include "engine/sampler/voice_read_stage.h"

namespace zelk::stages {

template <class O>
constexpr LaneKernels MakeKernels() noexcept {
    return LaneKernels{
        [](ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept {
            return ReadUntilEvent<O>(r, begin, n, events);
        },
        [](LaneGroup** g, int c, int n) noexcept { FilterAll<O>(g, c, n); },
        &O::AddGroups,
    };
}

}  // namespace zelk::stages
