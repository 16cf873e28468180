/*
 * Adds modulation offsets to a copy of a slot's settings, keeping each modulated field within the
 * range given by the slot field table. Fields without an offset pass through unchanged.
 */
#include "engine/sampler/slot_settings.h"

#include <algorithm>

#include "document/records/slot_field_table.h"

namespace zelk {

namespace {

using Field = std::int32_t SlotSettings::*;

// A modulated field: the offset added, kept inside the field's range.
template <Field kMember>
void Modulate(SlotSettings& e, const SlotSettings& s, std::int64_t offset) noexcept {
    constexpr std::int32_t kMinimum = SlotFieldOf(kMember).minimum;
    constexpr std::int32_t kMaximum = SlotFieldOf(kMember).maximum;
    // The sum is made in 64 bits and clamped before narrowing, so a large offset stops at the
    // limit instead of overflowing.
    e.*kMember = static_cast<std::int32_t>(std::clamp<std::int64_t>(s.*kMember + offset, kMinimum, kMaximum));
}

void ModulateLoopMode(SlotSettings& e, const SlotSettings& s, std::int32_t offset) noexcept {
    // With no offset the stored mode is kept as it is, without clamping.
    if (offset == 0) return;
    // Rounds to the nearest 25, alike for both signs: 12 gives 0, 13 gives 1, 38 gives 2 and -13
    // gives -1.
    const std::int32_t step = offset > 0 ? (offset + 12) / 25 : (offset - 12) / 25;
    Modulate<&SlotSettings::loop_mode>(e, s, step);
}

}  // namespace

SlotSettings ModulatedSettings(const SlotSettings& s, const ModulationOffsets& m) noexcept {
    SlotSettings e = s;
    // Widened before the multiplication, so the factor of 10 cannot overflow 32 bits.
    Modulate<&SlotSettings::sample_start_pm>(e, s, std::int64_t{m[0]} * 10);
    Modulate<&SlotSettings::sample_end_pm>(e, s, std::int64_t{m[1]} * 10);
    Modulate<&SlotSettings::sample_loop_pm>(e, s, std::int64_t{m[2]} * 10);
    Modulate<&SlotSettings::filter_hpf>(e, s, m[3]);
    Modulate<&SlotSettings::filter_lpf>(e, s, m[4]);
    Modulate<&SlotSettings::env_attack>(e, s, m[5]);
    Modulate<&SlotSettings::env_release>(e, s, m[6]);
    Modulate<&SlotSettings::output_pan>(e, s, m[7]);
    Modulate<&SlotSettings::output_level>(e, s, m[8]);
    ModulateLoopMode(e, s, m[9]);
    Modulate<&SlotSettings::fine>(e, s, m[10]);
    return e;
}

}  // namespace zelk
