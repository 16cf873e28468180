// A saved document brought up to the slot values the sampler plays: the
// values the audio side holds apart from the last parameter block (host
// automation, learned controllers) written into the preset part.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/records/slot_value_changes.h"

namespace zelk {

// The patched text, or nothing when there is nothing to write: no change
// differs from the document, or the document is one this version cannot
// read (no object, no known part, a preset part of another version), which
// is written back exactly as it came. An empty document becomes a state
// document of the reset preset with the changes.
std::optional<std::string> PatchSlotValues(std::string_view document, const SlotValueChanges& changes,
                                           bool useSequencer);

}  // namespace zelk
