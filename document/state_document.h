// The state document: the whole document as one JSON object holding the
// preset part, the sequencer part and the sequencer mode. A bare preset
// document is accepted wherever a state document is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zelk {

enum class StateDocumentKind : int {
    kStateDocument = 0,  // an object with "zelk_sample" or "zelk_steps"
    kBarePreset = 1,     // an object with "slots" and neither of those
    kUnknown = 2,
};

inline constexpr std::int32_t kStateFormatVersion = 1;
inline constexpr int kStateTextIndent = 4;

// Texts that do not parse leave their member out.
nlohmann::json StateDocumentToJson(const std::optional<std::string>& presetText,
                                   const std::optional<std::string>& sequencerText, std::optional<bool> useSequencer);
std::string StateDocumentToJsonText(const std::optional<std::string>& presetText,
                                    const std::optional<std::string>& sequencerText, std::optional<bool> useSequencer);
// The same from parts already built, so that large parts are not dumped
// and parsed again; the text is byte for byte what the text form gives.
nlohmann::json StateDocumentFromParts(std::optional<nlohmann::json> preset, std::optional<nlohmann::json> sequencer,
                                      std::optional<bool> useSequencer);

// Each reader parses the bytes itself.
StateDocumentKind ClassifyStateDocument(std::string_view bytes);
std::optional<std::string> ExtractPresetBytes(std::string_view bytes);     // compact
std::optional<std::string> ExtractSequencerBytes(std::string_view bytes);  // compact
std::optional<bool> ReadUseSequencerFlag(std::string_view bytes);
std::optional<std::int32_t> ReadFormatVersion(std::string_view bytes);

// The readers on a document parsed once; nothing for a value that is no object.
StateDocumentKind ClassifyStateValue(const nlohmann::json& document);
const nlohmann::json* FindPresetPart(const nlohmann::json& document);
const nlohmann::json* FindSequencerPart(const nlohmann::json& document);
std::optional<bool> UseSequencerFlagOf(const nlohmann::json& document);
std::optional<std::int32_t> FormatVersionOf(const nlohmann::json& document);

inline std::string_view BytesAsText(const std::uint8_t* bytes, std::size_t length) {
    return bytes == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(bytes), length);
}

}  // namespace zelk
