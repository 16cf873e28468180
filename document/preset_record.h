// The sampler half of the document: one preset of six slots, plain values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelk {

inline constexpr int kPresetSlotCount = 6;

struct SlotRecord {
    std::string sample_id;
    std::string sample_path;
    std::string source_folder_id;
    std::string source_file_name;
    std::string display_file_name;
    std::vector<std::uint8_t> sample_data;  // a whole 16-bit mono WAV file, or empty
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

    SlotRecord() = default;
    SlotRecord(const SlotRecord&) = default;
    SlotRecord& operator=(const SlotRecord&) = default;
    // Moves leave the source's texts and bytes empty and its numbers as they were.
    SlotRecord(SlotRecord&& other) noexcept;
    SlotRecord& operator=(SlotRecord&& other) noexcept;
};

struct PresetRecord {
    std::int32_t mode = 0;
    std::int32_t master_output_db = 0;
    std::string preset_name = "New Preset";
    std::array<SlotRecord, kPresetSlotCount> slots{};
    std::int32_t rec_input_mode = 0;
    std::int32_t rec_input_level = 0;
    std::int32_t rec_monitor_level = 0;
    std::string saved_by;
    std::string version = "v1";

    PresetRecord() = default;
    PresetRecord(const PresetRecord&) = default;
    PresetRecord& operator=(const PresetRecord&) = default;
    PresetRecord(PresetRecord&& other) noexcept;
    PresetRecord& operator=(PresetRecord&& other) noexcept;
};

// The channel and key a preset reader gives slot i: i + 1 and 60 + i.
std::int32_t DefaultSlotChannel(int slotIndex);
std::int32_t DefaultSlotKey(int slotIndex);

// Copy-assigns the six slots of from into to, in slot order.
void CopySlotRecords(const PresetRecord& from, PresetRecord& to);

}  // namespace zelk
