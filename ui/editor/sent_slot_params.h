// What the host was last told of each slot parameter. An edit that changes
// one or two values reports them; loading, pasting, resetting and undo
// change more at once and only refresh this record, so the host's
// automation is not flooded.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/preset_record.h"
#include "document/records/slot_params.h"

namespace zelk::vst3 {

// More changes than this at once are not reported.
inline constexpr std::size_t kMaxReportedSlotParamChanges = 2;

struct SlotParamChange {
    int slot = 0;
    int param = 0;
    std::int32_t value = 0;
};

class SentSlotParams {
public:
    // Every reportable value of the preset that differs from the record,
    // in slot then parameter order; the record takes them all.
    std::vector<SlotParamChange> Update(const PresetRecord& preset);
    // A value the host already has (an engine-side change): no report needed.
    void Remember(int slot, int param, std::int32_t value);

private:
    std::array<std::array<std::int32_t, kSlotParamCount>, kSlotCount> sent_{};
};

}  // namespace zelk::vst3
