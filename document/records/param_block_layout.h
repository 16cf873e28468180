// The flat integer form in which the sampler part of a preset reaches the
// engine: a mode word, the master level and 41 values per slot.
#pragma once

#include <array>
#include <cstdint>

#include "document/records/limits.h"

namespace zelk {

inline constexpr int kEngineParamBlockSize = 248;
inline constexpr int kParamBlockSlotValues = 41;
inline constexpr int kParamBlockModePosition = 0;
inline constexpr int kParamBlockMasterPosition = 1;
inline constexpr int kParamBlockFirstSlotPosition = 2;

using EngineParamBlock = std::array<std::int32_t, kEngineParamBlockSize>;

// Position k inside one slot's 41 values. Up to kOutputLevel the record's own
// field order; then channel and key come before the four that precede them
// in the record.
enum ParamBlockSlotValue : int {
    kPbSampleLength = 0,
    kPbSampleStart,
    kPbSampleEnd,
    kPbStartPm,
    kPbEndPm,
    kPbLoopPm,
    kPbStartOffset,
    kPbEndOffset,
    kPbLoopOffset,
    kPbSampleGainDb,
    kPbLoopMode,
    kPbLoopCrossfade,
    kPbRandomStart,
    kPbMute,
    kPbSolo,
    kPbRootKey,
    kPbOctave,
    kPbCoarse,
    kPbFine,
    kPbLfoRate,
    kPbLfoDepth,
    kPbLfoDelay,
    kPbLfoTarget,
    kPbLfoPhaseMode,
    kPbFilterHpf,
    kPbFilterGain,
    kPbFilterLpf,
    kPbFilterVelToLpf,
    kPbFilterHpfReso,
    kPbFilterLpfReso,
    kPbEnvAttack,
    kPbEnvRelease,
    kPbOutputSpread,
    kPbOutputPan,
    kPbOutputLevel,
    kPbChannel,
    kPbKey,
    kPbVelToLevel,
    kPbVoiceMode,
    kPbPortamentoTime,
    kPbOutput,
};
static_assert(kPbOutput + 1 == kParamBlockSlotValues);
static_assert(kParamBlockFirstSlotPosition + kSlotCount * kParamBlockSlotValues == kEngineParamBlockSize);

constexpr int ParamBlockPosition(int slot, int k) {
    return kParamBlockFirstSlotPosition + kParamBlockSlotValues * slot + k;
}

}  // namespace zelk
