/*
 * Reads, writes and clamps slot settings addressed by parameter index, and unpacks the engine's
 * flat integer block, with kSlotFields deciding which member, range and position apply. Most
 * settings are int32 members and a few are flags, so lookups go through member pointers, of which
 * each table entry has exactly one set. Setting and unpacking store values as given; bringing them
 * into range is a separate step, done for one value by ClampSlotParamValue or for a whole slot by
 * ClampSlotSettings.
 */
#include "document/records/slot_access.h"

#include <algorithm>

#include "document/records/param_block_layout.h"
#include "document/records/slot_field_table.h"

namespace zelk {

namespace {

using Field = std::int32_t SlotSettings::*;

// SlotParam order; null where the parameter has no int32 field.
constexpr std::array<Field, kSlotParamCount> kSlotParamFields = [] {
    std::array<Field, kSlotParamCount> fields{};
    for (int p = 0; p < kSlotParamCount; ++p) {
        const int k = SlotParamFieldIndex(p);
        // Null arises in two ways: a scene has no table entry, while mute and solo have one whose
        // number pointer is null.
        fields[p] = k >= 0 ? kSlotFields[k].number : nullptr;
    }
    return fields;
}();

// The counterpart of SlotParamField for flags: null for int32 settings, scenes and unknown
// indices.
bool* FlagField(SlotSettings& s, int slotParam) noexcept {
    const SlotField* f = SlotParamFieldEntry(slotParam);
    return f != nullptr && f->flag != nullptr ? &(s.*(f->flag)) : nullptr;
}

std::int32_t Clamped(const SlotField& f, std::int32_t v, std::int32_t length) noexcept {
    switch (f.clamp) {
        case SlotFieldClamp::kNone:
            return v;
        case SlotFieldClamp::kRange:
            return std::clamp(v, f.minimum, f.maximum);
        case SlotFieldClamp::kZeroOutside:
            // An invalid choice falls back to the first one rather than the nearest: an lfo_target
            // of 3 becomes 0, not 2.
            return v < f.minimum || v > f.maximum ? 0 : v;
        // The length is clamped first and never negative, so the bounds are ordered.
        case SlotFieldClamp::kWithinLength:
            // With a length of 1000, a point at 1500 moves to 1000 and one at -5 to 0.
            return std::clamp(v, 0, length);
    }
    return v;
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
    const SlotField* f = SlotParamFieldEntry(slotParam);
    // A 0 may be a real value or mean that there is no field; the result alone does not tell them
    // apart.
    return f != nullptr ? SlotFieldValue(s, *f) : 0;
}

bool SetSlotSetting(SlotSettings& s, int slotParam, std::int32_t value) noexcept {
    // Flags are tried first because SlotParamField returns null for them. Nonzero values count as
    // the same, so storing 5 over a set flag reports no change.
    if (bool* flag = FlagField(s, slotParam)) {
        const bool changed = *flag != (value != 0);
        *flag = value != 0;
        return changed;
    }
    std::int32_t* f = SlotParamField(s, slotParam);
    if (f == nullptr) return false;
    // Compared before the store, since afterwards the old value is gone.
    const bool changed = *f != value;
    *f = value;
    return changed;
}

std::int32_t ClampSlotParamValue(int slotParam, std::int32_t value) noexcept {
    const SlotField* f = SlotParamFieldEntry(slotParam);
    // Uses the entry's range whatever its clamp kind, so flags are covered too: 7 for mute gives
    // 1, and 120 for fine gives 50.
    return f != nullptr ? std::clamp(value, f->minimum, f->maximum) : 0;
}

// Flags are skipped, having no range to enforce. The length is read again for each entry, so the
// region points see it already clamped.
void ClampSlotSettings(SlotSettings& s) noexcept {
    // Table order: the length comes before the region points clamped to it.
    for (const SlotField& f : kSlotFields)
        if (f.number != nullptr) s.*(f.number) = Clamped(f, s.*(f.number), s.sample_length_smpl);
}

bool UnpackParamBlock(const std::int32_t* block, int count, SamplerSettings& out) noexcept {
    // Both checks come before the first write, which is what keeps a refused block from leaving
    // the output half filled.
    if (block == nullptr || count != kEngineParamBlockSize) return false;
    out.mode = block[kParamBlockModePosition];
    out.master_output_db = block[kParamBlockMasterPosition];
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // Slot 0 starts at position 2, slot 1 at 43 and slot 5 at 207, whose last value is at 247,
        // the end of the block.
        const std::int32_t* v = block + ParamBlockPosition(slot, 0);
        SlotSettings& s = out.slots[slot];
        for (const SlotField& f : kSlotFields) {
            // Exactly one of the two pointers is set, which the table's static_assert ensures, so
            // the else branch can use the flag unchecked.
            if (f.number != nullptr)
                s.*(f.number) = v[f.block];
            else
                s.*(f.flag) = v[f.block] != 0;
        }
    }
    return true;
}

}  // namespace zelk
