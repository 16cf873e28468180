// Documents that embed samples carry them as megabytes of base64 text,
// which the JSON library lexes and escapes byte by byte. These two give
// the very results of ParseJsonObject and of dumping the state document,
// while the long texts bypass the library.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "document/preset_record.h"

namespace zelk {

inline constexpr std::size_t kLiftedTextMinBytes = 4096;

// ParseJsonObject, with every string value of at least minLiftBytes base64
// characters lifted out before the parse and put back after it.
std::optional<nlohmann::json> ParseLargeJsonObject(std::string_view text,
                                                   std::size_t minLiftBytes = kLiftedTextMinBytes);

// The text of StateDocumentFromParts(PresetToJson(preset), ...) at the
// state document's indent, the samples' base64 spliced into the dump.
std::string StateDocumentTextOf(const PresetRecord& preset, std::optional<nlohmann::json> sequencer,
                                std::optional<bool> useSequencer);

}  // namespace zelk
