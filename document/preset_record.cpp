#include "document/preset_record.h"

#include <algorithm>
#include <utility>

namespace zelk {

namespace {

// Moves every owned text and the sample bytes, leaving them empty in from.
void MoveOwned(SlotRecord& to, SlotRecord& from) noexcept {
    to.sample_id = std::exchange(from.sample_id, {});
    to.sample_path = std::exchange(from.sample_path, {});
    to.source_folder_id = std::exchange(from.source_folder_id, {});
    to.source_file_name = std::exchange(from.source_file_name, {});
    to.display_file_name = std::exchange(from.display_file_name, {});
    to.sample_data = std::exchange(from.sample_data, {});
}

// Copies every number (the fields after sample_data) of from into to.
void CopyNumbers(SlotRecord& to, const SlotRecord& from) noexcept {
    to.sample_length_smpl = from.sample_length_smpl;
    to.sample_start_smpl = from.sample_start_smpl;
    to.sample_end_smpl = from.sample_end_smpl;
    to.sample_start_pm = from.sample_start_pm;
    to.sample_end_pm = from.sample_end_pm;
    to.sample_loop_pm = from.sample_loop_pm;
    to.sample_start_offset_smpl = from.sample_start_offset_smpl;
    to.sample_end_offset_smpl = from.sample_end_offset_smpl;
    to.sample_loop_offset_smpl = from.sample_loop_offset_smpl;
    to.sample_gain_db = from.sample_gain_db;
    to.loop_mode = from.loop_mode;
    to.loop_crossfade_perc = from.loop_crossfade_perc;
    to.random_start_perc = from.random_start_perc;
    to.mute = from.mute;
    to.solo = from.solo;
    to.root_key = from.root_key;
    to.octave = from.octave;
    to.coarse = from.coarse;
    to.fine = from.fine;
    to.lfo_rate = from.lfo_rate;
    to.lfo_depth = from.lfo_depth;
    to.lfo_delay = from.lfo_delay;
    to.lfo_target = from.lfo_target;
    to.lfo_phase_mode = from.lfo_phase_mode;
    to.filter_hpf = from.filter_hpf;
    to.filter_gain = from.filter_gain;
    to.filter_lpf = from.filter_lpf;
    to.filter_vel_to_lpf = from.filter_vel_to_lpf;
    to.filter_hpf_reso = from.filter_hpf_reso;
    to.filter_lpf_reso = from.filter_lpf_reso;
    to.env_attack = from.env_attack;
    to.env_release = from.env_release;
    to.output_spread = from.output_spread;
    to.output_pan = from.output_pan;
    to.output_level = from.output_level;
    to.vel_to_level = from.vel_to_level;
    to.voice_mode = from.voice_mode;
    to.portamento_time = from.portamento_time;
    to.output = from.output;
    to.channel = from.channel;
    to.key = from.key;
}

}  // namespace

SlotRecord::SlotRecord(SlotRecord&& other) noexcept {
    MoveOwned(*this, other);
    CopyNumbers(*this, other);
}

SlotRecord& SlotRecord::operator=(SlotRecord&& other) noexcept {
    if (this != &other) {
        MoveOwned(*this, other);
        CopyNumbers(*this, other);
    }
    return *this;
}

PresetRecord::PresetRecord(PresetRecord&& other) noexcept { *this = std::move(other); }

PresetRecord& PresetRecord::operator=(PresetRecord&& other) noexcept {
    if (this == &other) return *this;
    mode = other.mode;
    master_output_db = other.master_output_db;
    preset_name = std::exchange(other.preset_name, {});
    for (int s = 0; s < kPresetSlotCount; ++s) slots[s] = std::move(other.slots[s]);
    rec_input_mode = other.rec_input_mode;
    rec_input_level = other.rec_input_level;
    rec_monitor_level = other.rec_monitor_level;
    saved_by = std::exchange(other.saved_by, {});
    version = std::exchange(other.version, {});
    return *this;
}

std::int32_t DefaultSlotChannel(int slotIndex) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{slotIndex} + 1, 1, 16));
}

std::int32_t DefaultSlotKey(int slotIndex) {
    // 64-bit so that an index near INT_MAX cannot overflow.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{slotIndex} + 60, 0, 127));
}

void CopySlotRecords(const PresetRecord& from, PresetRecord& to) {
    for (int s = 0; s < kPresetSlotCount; ++s) to.slots[s] = from.slots[s];
}

}  // namespace zelk
