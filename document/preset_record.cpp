/*
 * Supplies the moves, comparisons and slot defaults of the preset records. Both moves take texts
 * and sample bytes with std::exchange, so the source ends up empty rather than unspecified, and
 * moving a preset moves its slots one by one through the slot's own move. Comparison is layered
 * the same way, preset over slot over settings. The member lists here are written by hand, so a
 * text or preset member added to the records must be added to the move and the comparison as well.
 */
#include "document/preset_record.h"

#include <algorithm>
#include <utility>

namespace zelk {

namespace {

// Moves every owned text and the sample bytes, leaving them empty in from.
void MoveOwned(SlotRecord& to, SlotRecord& from) noexcept {
    // A bare std::move would leave a string valid but with unspecified content; exchanging it with
    // an empty one makes the emptiness certain.
    to.sample_id = std::exchange(from.sample_id, {});
    to.sample_path = std::exchange(from.sample_path, {});
    to.source_folder_id = std::exchange(from.source_folder_id, {});
    to.source_file_name = std::exchange(from.source_file_name, {});
    to.display_file_name = std::exchange(from.display_file_name, {});
    to.sample_data = std::exchange(from.sample_data, {});
}

// Copies every number of from into to.
void CopyNumbers(SlotRecord& to, const SlotRecord& from) noexcept {
    // Assigning through the base type copies the settings and leaves the texts alone. A number
    // added to SlotSettings is carried along without a change here.
    static_cast<SlotSettings&>(to) = static_cast<const SlotSettings&>(from);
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

// The members first take their default initializers, then the assignment overwrites them.
PresetRecord::PresetRecord(PresetRecord&& other) noexcept { *this = std::move(other); }

PresetRecord& PresetRecord::operator=(PresetRecord&& other) noexcept {
    if (this == &other) return *this;
    mode = other.mode;
    master_output_db = other.master_output_db;
    // The source's name and version end up empty, not at "New Preset" and "v1", so a moved-from
    // preset differs from a newly made one.
    preset_name = std::exchange(other.preset_name, {});
    for (int s = 0; s < kSlotCount; ++s) slots[s] = std::move(other.slots[s]);
    rec_input_mode = other.rec_input_mode;
    rec_input_level = other.rec_input_level;
    rec_monitor_level = other.rec_monitor_level;
    saved_by = std::exchange(other.saved_by, {});
    version = std::exchange(other.version, {});
    return *this;
}

std::int32_t DefaultSlotChannel(int slotIndex) {
    // Widened before the addition, so the largest int cannot overflow. Index 5 gives 6, 20 is held
    // at 16 and -3 at 1.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{slotIndex} + 1, 1, kMidiChannelCount));
}

// Index 2 gives 62; 100 would give 160 and is held at 127, the highest MIDI key.
std::int32_t DefaultSlotKey(int slotIndex) {
    // 64-bit so that an index near INT_MAX cannot overflow.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{slotIndex} + 60, 0, 127));
}

void CopySlotRecords(const PresetRecord& from, PresetRecord& to) {
    // Each slot gets its own copy of the sample bytes; the other members of the destination stay
    // as they were.
    for (int s = 0; s < kSlotCount; ++s) to.slots[s] = from.slots[s];
}

bool SameSlotRecord(const SlotRecord& a, const SlotRecord& b) {
    // The casts pick the settings' comparison, because SlotRecord deletes its own. The sample
    // bytes come last, so they are compared only when everything else matches.
    return static_cast<const SlotSettings&>(a) == static_cast<const SlotSettings&>(b) && a.sample_id == b.sample_id &&
           a.sample_path == b.sample_path && a.source_folder_id == b.source_folder_id &&
           a.source_file_name == b.source_file_name && a.display_file_name == b.display_file_name &&
           a.sample_data == b.sample_data;
}

bool SamePresetRecord(const PresetRecord& a, const PresetRecord& b) {
    // The preset's own members are checked before the slots, so a difference here avoids comparing
    // samples.
    if (a.mode != b.mode || a.master_output_db != b.master_output_db || a.preset_name != b.preset_name ||
        a.rec_input_mode != b.rec_input_mode || a.rec_input_level != b.rec_input_level ||
        a.rec_monitor_level != b.rec_monitor_level || a.saved_by != b.saved_by || a.version != b.version)
        return false;
    for (int i = 0; i < kSlotCount; ++i)
        if (!SameSlotRecord(a.slots[i], b.slots[i])) return false;
    return true;
}

}  // namespace zelk
