// What each slot plays from, how a parameter block fills it and how single
// slot parameters are written into it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/sampler/sampler_limits.h"

namespace zelk {

struct SlotSettings {
    std::int32_t sample_length_smpl = 0;
    std::int32_t sample_start_smpl = 0;
    std::int32_t sample_end_smpl = 0;
    std::int32_t sample_start_pm = 0;
    std::int32_t sample_end_pm = 1000;
    std::int32_t sample_loop_pm = 0;
    std::int32_t sample_start_offset_smpl = 0;
    std::int32_t sample_end_offset_smpl = 0;
    std::int32_t sample_loop_offset_smpl = 0;
    std::int32_t sample_gain_db = 0;
    std::int32_t loop_mode = 0;
    std::int32_t loop_crossfade_perc = 0;
    std::int32_t random_start_perc = 0;
    bool mute = false;
    bool solo = false;
    std::int32_t root_key = 60;
    std::int32_t octave = 0;
    std::int32_t coarse = 0;
    std::int32_t fine = 0;
    std::int32_t lfo_rate = 18;
    std::int32_t lfo_depth = 0;
    std::int32_t lfo_delay = 0;
    std::int32_t lfo_target = 0;
    std::int32_t lfo_phase_mode = 1;
    std::int32_t filter_hpf = 0;
    std::int32_t filter_gain = 0;
    std::int32_t filter_lpf = 100;
    std::int32_t filter_vel_to_lpf = 0;
    std::int32_t filter_hpf_reso = 0;
    std::int32_t filter_lpf_reso = 0;
    std::int32_t env_attack = 0;
    std::int32_t env_release = 18;
    std::int32_t output_spread = 0;
    std::int32_t output_pan = 50;
    std::int32_t output_level = 100;
    std::int32_t vel_to_level = 100;
    std::int32_t voice_mode = 0;
    std::int32_t portamento_time = 0;
    std::int32_t output = 0;
    std::int32_t channel = 1;
    std::int32_t key = 60;

    bool operator==(const SlotSettings&) const = default;
};

struct SamplerSettings {
    std::int32_t mode = 0;  // 0: slots answer their channel; 1: slots answer their key
    std::int32_t master_output_db = 0;
    bool bypassIndividualOuts = false;
    std::array<SlotSettings, kSamplerSlotCount> slots{};
};

// Offsets of the sequencer's controller lanes, target t (1..11) at t - 1.
using ModulationOffsets = std::array<std::int32_t, kModulationTargetCount>;

// A slot's settings with its modulation offsets added and clamped.
SlotSettings ModulatedSettings(const SlotSettings& s, const ModulationOffsets& offsets) noexcept;

// The int32 field behind a slot parameter; null for MUTE, SOLO, the scenes
// and indices outside the table.
std::int32_t* SlotParamField(SlotSettings& s, int slotParam) noexcept;
const std::int32_t* SlotParamField(const SlotSettings& s, int slotParam) noexcept;
// The current value of a slot parameter (a flag reads 0 or 1); 0 without a field.
std::int32_t SlotSettingValue(const SlotSettings& s, int slotParam) noexcept;
// Stores value unclamped; false for the scenes and unknown indices; true
// exactly when the field changed.
bool SetSlotSetting(SlotSettings& s, int slotParam, std::int32_t value) noexcept;

void ClampSlotSettings(SlotSettings& s) noexcept;

// Refuses (false, out untouched) a null block or a count other than 248.
bool UnpackParamBlock(const std::int32_t* block, int count, SamplerSettings& out) noexcept;

}  // namespace zelk
