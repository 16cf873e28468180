// The sampler half of the document: one preset of six slots, plain values.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "document/records/slot_settings.h"

namespace zelk {

// A slot of the document: where its sample came from, the sample itself,
// and the same numeric settings the sampler plays from.
struct SlotRecord : SlotSettings {
    std::string sample_id;
    std::string sample_path;
    std::string source_folder_id;
    std::string source_file_name;
    std::string display_file_name;
    std::vector<std::uint8_t> sample_data;  // a whole 16-bit mono WAV file, or empty

    SlotRecord() = default;
    SlotRecord(const SlotRecord&) = default;
    SlotRecord& operator=(const SlotRecord&) = default;
    // Moves leave the source's texts and bytes empty and its numbers as they were.
    SlotRecord(SlotRecord&& other) noexcept;
    SlotRecord& operator=(SlotRecord&& other) noexcept;
    // The settings' comparison would ignore the texts and the sample.
    bool operator==(const SlotRecord&) const = delete;
};

struct PresetRecord {
    std::int32_t mode = 0;
    std::int32_t master_output_db = 0;
    std::string preset_name = "New Preset";
    std::array<SlotRecord, kSlotCount> slots{};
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

// Every field, texts and sample bytes included, alike.
bool SameSlotRecord(const SlotRecord& a, const SlotRecord& b);
bool SamePresetRecord(const PresetRecord& a, const PresetRecord& b);

// Copy-assigns the six slots of from into to, in slot order.
void CopySlotRecords(const PresetRecord& from, PresetRecord& to);

}  // namespace zelk
