// The numeric settings of a slot and of the sampler: plain records shared by
// the document, which stores them, and the sampler, which plays from them.
// The defaults are checked against the slot field table.
#pragma once

#include <array>
#include <cstdint>

#include "document/records/limits.h"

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
    std::array<SlotSettings, kSlotCount> slots{};
};

}  // namespace zelk
