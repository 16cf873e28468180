// One slot of the preset document as a JSON object of 47 members.
#pragma once

#include <nlohmann/json.hpp>

#include "document/preset_record.h"

namespace zelk {

inline constexpr int kSlotJsonMemberCount = 47;

// Reads the members present; missing members and members of the wrong JSON
// type leave their field as it was. Only coarse and the sample gain are
// clamped. A sample_data text that is no base64 keeps the slot's bytes.
void ParseSlotJson(const nlohmann::json& object, SlotRecord& slot);

// Every member, always; the sample as base64 of its WAV bytes, or as an
// empty text for a writer that splices the samples in itself.
nlohmann::json SlotToJson(const SlotRecord& slot, bool embedSample = true);

}  // namespace zelk
