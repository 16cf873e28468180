// Documents that embed samples carry them as megabytes of base64 text,
// which the JSON library lexes and escapes byte by byte. These two give
// the very results of ParseJsonObject and of dumping the state document,
// while the long texts bypass the library.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/preset_record.h"

namespace zelk {

inline constexpr std::size_t kLiftedTextMinBytes = 4096;

// ParseJsonObject, with every string value of at least minLiftBytes base64
// characters lifted out before the parse and put back after it.
std::optional<nlohmann::json> ParseLargeJsonObject(std::string_view text,
                                                   std::size_t minLiftBytes = kLiftedTextMinBytes);

// A document parsed with its long base64 texts left out: each stands in
// the value as the text "\u0000<index>" until DumpLiftedJson puts it back,
// so that a document can be edited and written without its samples
// passing through the JSON library. The views point into the parsed text.
// A top-level member named to be kept whole stays out as well: its value
// is written back as the text it came as.
struct LiftedJsonObject {
    nlohmann::json value;
    std::vector<std::string_view> lifted;
    std::vector<std::string_view> keptValues;
};
std::optional<LiftedJsonObject> ParseLiftedJsonObject(std::string_view text,
                                                      std::size_t minLiftBytes = kLiftedTextMinBytes,
                                                      std::string_view keptMember = {});
// Every lifted text back in its place within value.
void RestoreLiftedTexts(nlohmann::json& value, const std::vector<std::string_view>& lifted);
// DumpJson of the value with every lifted text back in its place.
std::string DumpLiftedJson(const LiftedJsonObject& document, int indent);

// The text of StateDocumentFromParts(PresetToJson(preset), ...) at the
// state document's indent, the samples' base64 spliced into the dump.
std::string StateDocumentTextOf(const PresetRecord& preset, std::optional<nlohmann::json> sequencer,
                                std::optional<bool> useSequencer);

}  // namespace zelk
