// The slot's 41 numeric fields, listed once: JSON key, member, range,
// default, position in the parameter block and slot parameter. The JSON
// reader and writer, the block builder and reader, the sampler's setters and
// clamps and the controller's parameter list all read this table.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>

#include "document/records/limits.h"
#include "document/records/param_block_layout.h"
#include "document/records/slot_param_index.h"
#include "document/records/slot_settings.h"

namespace zelk {

// How a field is written in the JSON document: a number, a boolean, or the
// name of one of its choices.
enum class SlotFieldForm : std::uint8_t {
    kNumber,
    kFlag,
    kLoopMode,
    kLfoTarget,
    kLfoPhaseMode,
    kVoiceMode,
    kOutputBus
};

// How the sampler keeps a stored field in range.
enum class SlotFieldClamp : std::uint8_t {
    kNone,          // any value (the offsets, the flags)
    kRange,         // clamped into minimum..maximum
    kZeroOutside,   // a choice: 0 when outside minimum..maximum
    kWithinLength,  // a region point: 0..the slot's sample length
};

struct SlotField {
    std::string_view key;
    std::int32_t SlotSettings::*number = nullptr;  // null for a flag
    bool SlotSettings::*flag = nullptr;            // null for a number
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t defaultValue = 0;
    int block = 0;
    int slotParam = -1;  // -1: no slot parameter
    SlotFieldForm form = SlotFieldForm::kNumber;
    SlotFieldClamp clamp = SlotFieldClamp::kRange;
    bool clampedOnRead = false;  // the JSON reader clamps it as well
};

namespace slot_fields {

inline constexpr std::int32_t kAny = std::numeric_limits<std::int32_t>::max();

constexpr int Param(SlotParam p) { return static_cast<int>(p); }

constexpr SlotField Number(std::string_view key, std::int32_t SlotSettings::*m, std::int32_t lo, std::int32_t hi,
                           std::int32_t def, int block, int slotParam = -1,
                           SlotFieldClamp clamp = SlotFieldClamp::kRange) {
    SlotField f{key, m};
    f.minimum = lo;
    f.maximum = hi;
    f.defaultValue = def;
    f.block = block;
    f.slotParam = slotParam;
    f.clamp = clamp;
    return f;
}

constexpr SlotField Choice(std::string_view key, std::int32_t SlotSettings::*m, std::int32_t hi, std::int32_t def,
                           int block, SlotFieldForm form, SlotFieldClamp clamp = SlotFieldClamp::kZeroOutside) {
    SlotField f = Number(key, m, 0, hi, def, block, -1, clamp);
    f.form = form;
    return f;
}

constexpr SlotField Flag(std::string_view key, bool SlotSettings::*m, int block, SlotParam p) {
    SlotField f{key, nullptr, m, 0, 1, 0, block, Param(p), SlotFieldForm::kFlag, SlotFieldClamp::kNone};
    return f;
}

constexpr SlotField ClampedOnRead(SlotField f) {
    f.clampedOnRead = true;
    return f;
}

using S = SlotSettings;
using P = SlotParam;
using C = SlotFieldClamp;
using F = SlotFieldForm;

}  // namespace slot_fields

// In block order.
inline constexpr std::array<SlotField, kParamBlockSlotValues> kSlotFields = [] {
    using namespace slot_fields;
    return std::array<SlotField, kParamBlockSlotValues>{{
        Number("sample_length_smpl", &S::sample_length_smpl, 0, kAny, 0, kPbSampleLength),
        Number("sample_start_smpl", &S::sample_start_smpl, 0, kAny, 0, kPbSampleStart, -1, C::kWithinLength),
        Number("sample_end_smpl", &S::sample_end_smpl, 0, kAny, 0, kPbSampleEnd, -1, C::kWithinLength),
        Number("sample_start_pm", &S::sample_start_pm, 0, 1000, 0, kPbStartPm, Param(P::kStart)),
        Number("sample_end_pm", &S::sample_end_pm, 0, 1000, 1000, kPbEndPm, Param(P::kEnd)),
        Number("sample_loop_pm", &S::sample_loop_pm, 0, 1000, 0, kPbLoopPm, Param(P::kLoop)),
        Number("sample_start_offset_smpl", &S::sample_start_offset_smpl, -kAny - 1, kAny, 0, kPbStartOffset, -1,
               C::kNone),
        Number("sample_end_offset_smpl", &S::sample_end_offset_smpl, -kAny - 1, kAny, 0, kPbEndOffset, -1, C::kNone),
        Number("sample_loop_offset_smpl", &S::sample_loop_offset_smpl, -kAny - 1, kAny, 0, kPbLoopOffset, -1, C::kNone),
        ClampedOnRead(Number("sample_gain_db", &S::sample_gain_db, -12, 12, 0, kPbSampleGainDb)),
        Choice("loop_mode", &S::loop_mode, 2, 0, kPbLoopMode, F::kLoopMode),
        Number("loop_crossfade_perc", &S::loop_crossfade_perc, 0, 100, 0, kPbLoopCrossfade),
        Number("random_start_perc", &S::random_start_perc, 0, 100, 0, kPbRandomStart),
        Flag("mute", &S::mute, kPbMute, P::kMute),
        Flag("solo", &S::solo, kPbSolo, P::kSolo),
        Number("root_key", &S::root_key, 0, 127, 60, kPbRootKey),
        Number("octave", &S::octave, -2, 2, 0, kPbOctave, Param(P::kOctave)),
        ClampedOnRead(Number("coarse", &S::coarse, -12, 12, 0, kPbCoarse, Param(P::kCoarse))),
        Number("fine", &S::fine, -50, 50, 0, kPbFine, Param(P::kFine)),
        Number("lfo_rate", &S::lfo_rate, 0, 100, 18, kPbLfoRate, Param(P::kSpeed)),
        Number("lfo_depth", &S::lfo_depth, 0, 100, 0, kPbLfoDepth, Param(P::kDepth)),
        Number("lfo_delay", &S::lfo_delay, 0, 100, 0, kPbLfoDelay, Param(P::kDelay)),
        Choice("lfo_target", &S::lfo_target, 2, 0, kPbLfoTarget, F::kLfoTarget),
        Choice("lfo_phase_mode", &S::lfo_phase_mode, 1, 1, kPbLfoPhaseMode, F::kLfoPhaseMode),
        Number("filter_hpf", &S::filter_hpf, 0, 100, 0, kPbFilterHpf, Param(P::kHpf)),
        Number("filter_gain", &S::filter_gain, 0, 100, 0, kPbFilterGain, Param(P::kGain)),
        Number("filter_lpf", &S::filter_lpf, 0, 100, 100, kPbFilterLpf, Param(P::kLpf)),
        Number("filter_vel_to_lpf", &S::filter_vel_to_lpf, 0, 100, 0, kPbFilterVelToLpf),
        Number("filter_hpf_reso", &S::filter_hpf_reso, 0, 100, 0, kPbFilterHpfReso),
        Number("filter_lpf_reso", &S::filter_lpf_reso, 0, 100, 0, kPbFilterLpfReso),
        Number("env_attack", &S::env_attack, 0, 100, 0, kPbEnvAttack, Param(P::kAttack)),
        Number("env_release", &S::env_release, 0, 100, 18, kPbEnvRelease, Param(P::kRelease)),
        Number("output_spread", &S::output_spread, -50, 50, 0, kPbOutputSpread, Param(P::kSpread)),
        Number("output_pan", &S::output_pan, 0, 100, 50, kPbOutputPan, Param(P::kPan)),
        Number("output_level", &S::output_level, 0, 100, 100, kPbOutputLevel, Param(P::kLevel)),
        Number("channel", &S::channel, 1, kMidiChannelCount, 1, kPbChannel),
        Number("key", &S::key, 0, 127, 60, kPbKey),
        Number("vel_to_level", &S::vel_to_level, 0, 100, 100, kPbVelToLevel),
        Choice("voice_mode", &S::voice_mode, 1, 0, kPbVoiceMode, F::kVoiceMode),
        Number("portamento_time", &S::portamento_time, 0, 100, 0, kPbPortamentoTime),
        Choice("output", &S::output, kSamplerOutputBusses - 1, 0, kPbOutput, F::kOutputBus, C::kRange),
    }};
}();

// Per slot parameter, the index of its entry in kSlotFields; -1 for the scenes.
inline constexpr std::array<int, kSlotParamCount> kSlotParamFieldIndex = [] {
    std::array<int, kSlotParamCount> index{};
    for (int p = 0; p < kSlotParamCount; ++p) {
        index[p] = -1;
        for (int k = 0; k < kParamBlockSlotValues; ++k)
            if (kSlotFields[k].slotParam == p) index[p] = k;
    }
    return index;
}();

// The index in kSlotFields of a slot parameter's entry; -1 for the scenes
// and indices outside 0..26.
constexpr int SlotParamFieldIndex(int slotParam) {
    // Unsigned so a negative index is refused, never used.
    if (static_cast<unsigned>(slotParam) >= static_cast<unsigned>(kSlotParamCount)) return -1;
    return kSlotParamFieldIndex[slotParam];
}

// The table's entry behind a slot parameter; null where it has none.
inline const SlotField* SlotParamFieldEntry(int slotParam) {
    const int k = SlotParamFieldIndex(slotParam);
    return k >= 0 ? &kSlotFields[k] : nullptr;
}

// The entry of a numeric member the table holds.
constexpr const SlotField& SlotFieldOf(std::int32_t SlotSettings::*member) {
    int k = 0;
    while (kSlotFields[k].number != member) ++k;
    return kSlotFields[k];
}

constexpr std::int32_t SlotFieldValue(const SlotSettings& s, const SlotField& f) {
    return f.number != nullptr ? s.*(f.number) : (s.*(f.flag) ? 1 : 0);
}

namespace slot_fields {

constexpr bool TableIsConsistent() {
    const SlotSettings defaults{};
    for (int k = 0; k < kParamBlockSlotValues; ++k) {
        const SlotField& f = kSlotFields[k];
        if (f.block != k || (f.number == nullptr) == (f.flag == nullptr)) return false;
        if (SlotFieldValue(defaults, f) != f.defaultValue) return false;
        if (f.defaultValue < f.minimum || f.defaultValue > f.maximum) return false;
        for (int j = 0; j < k; ++j)
            if (kSlotFields[j].key == f.key || (f.slotParam >= 0 && kSlotFields[j].slotParam == f.slotParam))
                return false;
    }
    for (int p = 0; p < kSlotParamCount; ++p)
        if ((kSlotParamFieldIndex[p] >= 0) == IsSceneSlotParam(p)) return false;
    return true;
}

}  // namespace slot_fields

static_assert(slot_fields::TableIsConsistent(), "the slot field table disagrees with SlotSettings or SlotParam");

}  // namespace zelk
