#include "engine/sampler/slot_settings.h"

#include <algorithm>

#include "document/engine_param_block.h"
#include "engine/slot_params.h"

namespace zelk {

namespace {

using Field = std::int32_t SlotSettings::*;

// SlotParam order; null where the parameter has no int32 field.
constexpr std::array<Field, kSlotParamCount> kSlotParamFields{
    &SlotSettings::coarse, &SlotSettings::env_attack, &SlotSettings::env_release, &SlotSettings::filter_gain,
    &SlotSettings::filter_hpf, &SlotSettings::filter_lpf, &SlotSettings::fine, &SlotSettings::lfo_delay,
    &SlotSettings::lfo_depth, &SlotSettings::lfo_rate, nullptr /* MUTE */, &SlotSettings::octave,
    &SlotSettings::output_level, &SlotSettings::output_pan, &SlotSettings::output_spread,
    &SlotSettings::sample_end_pm, &SlotSettings::sample_loop_pm, &SlotSettings::sample_start_pm,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr /* SOLO */,
};

// Block position k of one slot; null for the two flags.
constexpr std::array<Field, kParamBlockSlotValues> kBlockFields{
    &SlotSettings::sample_length_smpl, &SlotSettings::sample_start_smpl, &SlotSettings::sample_end_smpl,
    &SlotSettings::sample_start_pm, &SlotSettings::sample_end_pm, &SlotSettings::sample_loop_pm,
    &SlotSettings::sample_start_offset_smpl, &SlotSettings::sample_end_offset_smpl,
    &SlotSettings::sample_loop_offset_smpl, &SlotSettings::sample_gain_db, &SlotSettings::loop_mode,
    &SlotSettings::loop_crossfade_perc, &SlotSettings::random_start_perc, nullptr, nullptr,
    &SlotSettings::root_key, &SlotSettings::octave, &SlotSettings::coarse, &SlotSettings::fine,
    &SlotSettings::lfo_rate, &SlotSettings::lfo_depth, &SlotSettings::lfo_delay, &SlotSettings::lfo_target,
    &SlotSettings::lfo_phase_mode, &SlotSettings::filter_hpf, &SlotSettings::filter_gain,
    &SlotSettings::filter_lpf, &SlotSettings::filter_vel_to_lpf, &SlotSettings::filter_hpf_reso,
    &SlotSettings::filter_lpf_reso, &SlotSettings::env_attack, &SlotSettings::env_release,
    &SlotSettings::output_spread, &SlotSettings::output_pan, &SlotSettings::output_level, &SlotSettings::channel,
    &SlotSettings::key, &SlotSettings::vel_to_level, &SlotSettings::voice_mode, &SlotSettings::portamento_time,
    &SlotSettings::output,
};

enum class ClampKind { kRange, kZeroOutside };

struct FieldRange {
    Field field;
    std::int32_t minimum;
    std::int32_t maximum;
    ClampKind kind;
};

// Ranges the sampler keeps after storing a block. The region points, the
// offsets and the channel are handled apart.
constexpr FieldRange kFieldRanges[] = {
    {&SlotSettings::sample_start_pm, 0, 1000, ClampKind::kRange},
    {&SlotSettings::sample_end_pm, 0, 1000, ClampKind::kRange},
    {&SlotSettings::sample_loop_pm, 0, 1000, ClampKind::kRange},
    {&SlotSettings::sample_gain_db, -12, 12, ClampKind::kRange},
    {&SlotSettings::loop_mode, 0, 2, ClampKind::kZeroOutside},
    {&SlotSettings::loop_crossfade_perc, 0, 100, ClampKind::kRange},
    {&SlotSettings::random_start_perc, 0, 100, ClampKind::kRange},
    {&SlotSettings::root_key, 0, 127, ClampKind::kRange},
    {&SlotSettings::octave, -2, 2, ClampKind::kRange},
    {&SlotSettings::coarse, -12, 12, ClampKind::kRange},
    {&SlotSettings::fine, -50, 50, ClampKind::kRange},
    {&SlotSettings::lfo_rate, 0, 100, ClampKind::kRange},
    {&SlotSettings::lfo_depth, 0, 100, ClampKind::kRange},
    {&SlotSettings::lfo_delay, 0, 100, ClampKind::kRange},
    {&SlotSettings::lfo_target, 0, 2, ClampKind::kZeroOutside},
    {&SlotSettings::lfo_phase_mode, 0, 1, ClampKind::kZeroOutside},
    {&SlotSettings::filter_hpf, 0, 100, ClampKind::kRange},
    {&SlotSettings::filter_gain, 0, 100, ClampKind::kRange},
    {&SlotSettings::filter_lpf, 0, 100, ClampKind::kRange},
    {&SlotSettings::filter_vel_to_lpf, 0, 100, ClampKind::kRange},
    {&SlotSettings::filter_hpf_reso, 0, 100, ClampKind::kRange},
    {&SlotSettings::filter_lpf_reso, 0, 100, ClampKind::kRange},
    {&SlotSettings::env_attack, 0, 100, ClampKind::kRange},
    {&SlotSettings::env_release, 0, 100, ClampKind::kRange},
    {&SlotSettings::output_spread, -50, 50, ClampKind::kRange},
    {&SlotSettings::output_pan, 0, 100, ClampKind::kRange},
    {&SlotSettings::output_level, 0, 100, ClampKind::kRange},
    {&SlotSettings::vel_to_level, 0, 100, ClampKind::kRange},
    {&SlotSettings::voice_mode, 0, 1, ClampKind::kZeroOutside},
    {&SlotSettings::portamento_time, 0, 100, ClampKind::kRange},
    {&SlotSettings::output, 0, 5, ClampKind::kRange},
    {&SlotSettings::key, 0, 127, ClampKind::kRange},
};

bool IsFlagParam(int p) noexcept {
    return p == static_cast<int>(SlotParam::kMute) || p == static_cast<int>(SlotParam::kSolo);
}

bool* FlagField(SlotSettings& s, int p) noexcept { return p == static_cast<int>(SlotParam::kMute) ? &s.mute : &s.solo; }

std::int32_t AddClamped(std::int32_t v, std::int64_t offset, std::int32_t lo, std::int32_t hi) noexcept {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v + offset, lo, hi));
}

std::int32_t ModulatedLoopMode(std::int32_t mode, std::int32_t offset) noexcept {
    if (offset == 0) return mode;
    const std::int32_t step = offset > 0 ? (offset + 12) / 25 : (offset - 12) / 25;
    return AddClamped(mode, step, 0, 2);
}

}  // namespace

std::int32_t* SlotParamField(SlotSettings& s, int slotParam) noexcept {
    // Unsigned so a negative index is refused, never used.
    if (static_cast<unsigned>(slotParam) >= static_cast<unsigned>(kSlotParamCount)) return nullptr;
    const Field f = kSlotParamFields[slotParam];
    return f != nullptr ? &(s.*f) : nullptr;
}

const std::int32_t* SlotParamField(const SlotSettings& s, int slotParam) noexcept {
    if (static_cast<unsigned>(slotParam) >= static_cast<unsigned>(kSlotParamCount)) return nullptr;
    const Field f = kSlotParamFields[slotParam];
    return f != nullptr ? &(s.*f) : nullptr;
}

std::int32_t SlotSettingValue(const SlotSettings& s, int slotParam) noexcept {
    if (slotParam == static_cast<int>(SlotParam::kMute)) return s.mute ? 1 : 0;
    if (slotParam == static_cast<int>(SlotParam::kSolo)) return s.solo ? 1 : 0;
    const std::int32_t* f = SlotParamField(s, slotParam);
    return f != nullptr ? *f : 0;
}

SlotSettings ModulatedSettings(const SlotSettings& s, const ModulationOffsets& m) noexcept {
    SlotSettings e = s;
    e.sample_start_pm = AddClamped(s.sample_start_pm, std::int64_t{m[0]} * 10, 0, 1000);
    e.sample_end_pm = AddClamped(s.sample_end_pm, std::int64_t{m[1]} * 10, 0, 1000);
    e.sample_loop_pm = AddClamped(s.sample_loop_pm, std::int64_t{m[2]} * 10, 0, 1000);
    e.filter_hpf = AddClamped(s.filter_hpf, m[3], 0, 100);
    e.filter_lpf = AddClamped(s.filter_lpf, m[4], 0, 100);
    e.env_attack = AddClamped(s.env_attack, m[5], 0, 100);
    e.env_release = AddClamped(s.env_release, m[6], 0, 100);
    e.output_pan = AddClamped(s.output_pan, m[7], 0, 100);
    e.output_level = AddClamped(s.output_level, m[8], 0, 100);
    e.loop_mode = ModulatedLoopMode(s.loop_mode, m[9]);
    e.fine = AddClamped(s.fine, m[10], -50, 50);
    return e;
}

bool SetSlotSetting(SlotSettings& s, int slotParam, std::int32_t value) noexcept {
    if (IsFlagParam(slotParam)) {
        bool* flag = FlagField(s, slotParam);
        const bool changed = *flag != (value != 0);
        *flag = value != 0;
        return changed;
    }
    std::int32_t* f = SlotParamField(s, slotParam);
    if (f == nullptr) return false;
    const bool changed = *f != value;
    *f = value;
    return changed;
}

void ClampSlotSettings(SlotSettings& s) noexcept {
    s.sample_length_smpl = std::max(s.sample_length_smpl, 0);
    // The length is never negative here, so the bounds are ordered.
    s.sample_start_smpl = std::clamp(s.sample_start_smpl, 0, s.sample_length_smpl);
    s.sample_end_smpl = std::clamp(s.sample_end_smpl, 0, s.sample_length_smpl);
    for (const FieldRange& r : kFieldRanges) {
        std::int32_t& v = s.*(r.field);
        if (r.kind == ClampKind::kZeroOutside) {
            if (v < r.minimum || v > r.maximum) v = 0;
        } else {
            v = std::clamp(v, r.minimum, r.maximum);
        }
    }
    s.channel = std::clamp(s.channel, 1, 16);
}

bool UnpackParamBlock(const std::int32_t* block, int count, SamplerSettings& out) noexcept {
    if (block == nullptr || count != kEngineParamBlockSize) return false;
    out.mode = block[kParamBlockModePosition];
    out.master_output_db = block[kParamBlockMasterPosition];
    for (int slot = 0; slot < kSamplerSlotCount; ++slot) {
        const std::int32_t* v = block + ParamBlockPosition(slot, 0);
        SlotSettings& s = out.slots[slot];
        for (int k = 0; k < kParamBlockSlotValues; ++k)
            if (kBlockFields[k] != nullptr) s.*(kBlockFields[k]) = v[k];
        s.mute = v[kPbMute] != 0;
        s.solo = v[kPbSolo] != 0;
    }
    return true;
}

}  // namespace zelk
