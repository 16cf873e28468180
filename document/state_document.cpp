/*
 * Joins a preset part, a sequencer part and the sequencer flag into one versioned JSON object, and
 * takes such an object apart again. Building ends in StateDocumentFromParts, to which the text
 * forms hand their parsed parts. Reading hangs on ClassifyStateValue, whose verdict decides where
 * the other value readers look. The byte readers parse their input on every call and pass the
 * result to the value readers, so a caller with several questions about one text saves work by
 * parsing once.
 */
#include "document/state_document.h"

#include <utility>

#include "document/json_readers.h"
#include "document/json_text.h"
#include "document/sample_text_splice.h"

namespace zelk {
namespace {

constexpr std::string_view kPresetKey = "zelk_sample";
constexpr std::string_view kSequencerKey = "zelk_steps";
constexpr std::string_view kSlotsKey = "slots";
constexpr std::string_view kUseSequencerKey = "use_sequencer";
constexpr std::string_view kFormatVersionKey = "format_version";

// A missing text and one that does not parse both end as nothing, so the builder needs a single
// test per part.
std::optional<nlohmann::json> ParsedPart(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return ParseJsonValue(*text);
}

// A null pointer, the sign of the Find functions for no such part, becomes an empty optional and
// not an empty text.
std::optional<std::string> Dumped(const nlohmann::json* part) {
    if (part == nullptr) return std::nullopt;
    return DumpJson(*part);
}

}  // namespace

nlohmann::json StateDocumentFromParts(std::optional<nlohmann::json> preset, std::optional<nlohmann::json> sequencer,
                                      std::optional<bool> useSequencer) {
    nlohmann::json document = nlohmann::json::object();
    // Moved, because a preset with embedded samples can be large.
    if (preset) document[std::string(kPresetKey)] = std::move(*preset);
    if (sequencer) document[std::string(kSequencerKey)] = std::move(*sequencer);
    if (useSequencer) document[std::string(kUseSequencerKey)] = *useSequencer;
    // Written even when both parts are missing. Such a document classifies as unknown, because the
    // version plays no role in the classification.
    document[std::string(kFormatVersionKey)] = kStateFormatVersion;
    return document;
}

nlohmann::json StateDocumentToJson(const std::optional<std::string>& presetText,
                                   const std::optional<std::string>& sequencerText, std::optional<bool> useSequencer) {
    return StateDocumentFromParts(ParsedPart(presetText), ParsedPart(sequencerText), useSequencer);
}

std::string StateDocumentToJsonText(const std::optional<std::string>& presetText,
                                    const std::optional<std::string>& sequencerText, std::optional<bool> useSequencer) {
    return DumpJson(StateDocumentToJson(presetText, sequencerText, useSequencer), kStateTextIndent);
}

StateDocumentKind ClassifyStateValue(const nlohmann::json& document) {
    if (!document.is_object()) return StateDocumentKind::kUnknown;
    // The part keys are tested before "slots", so an object holding both "zelk_steps" and "slots"
    // is a state document and its outer slots are not taken for a preset. Only presence counts
    // here, not the type of the value.
    if (document.contains(kPresetKey) || document.contains(kSequencerKey)) return StateDocumentKind::kStateDocument;
    if (document.contains(kSlotsKey)) return StateDocumentKind::kBarePreset;
    return StateDocumentKind::kUnknown;
}

// The result points into the argument, or is the argument itself for a bare preset, so it must not
// outlive it. It can be null for a state document too, namely one with a sequencer part alone.
const nlohmann::json* FindPresetPart(const nlohmann::json& document) {
    switch (ClassifyStateValue(document)) {
        case StateDocumentKind::kStateDocument:
            return FindJsonMember(document, kPresetKey);
        case StateDocumentKind::kBarePreset:
            return &document;
        case StateDocumentKind::kUnknown:
            break;
    }
    return nullptr;
}

const nlohmann::json* FindSequencerPart(const nlohmann::json& document) {
    if (ClassifyStateValue(document) != StateDocumentKind::kStateDocument) return nullptr;
    return FindJsonMember(document, kSequencerKey);
}

std::optional<bool> UseSequencerFlagOf(const nlohmann::json& document) {
    if (ClassifyStateValue(document) != StateDocumentKind::kStateDocument) return std::nullopt;
    const nlohmann::json* member = FindJsonMember(document, kUseSequencerKey);
    // A state document whose flag is missing or not a boolean counts as using the sequencer; the
    // empty result is kept for documents of another kind.
    if (member == nullptr || !member->is_boolean()) return true;
    return member->get<bool>();
}

std::optional<std::int32_t> FormatVersionOf(const nlohmann::json& document) {
    if (ClassifyStateValue(document) != StateDocumentKind::kStateDocument) return std::nullopt;
    std::int32_t version = 0;
    // Success is reported apart from the value, so a version that cannot be read is not mistaken
    // for version 0.
    if (!TryReadJsonInt(document, kFormatVersionKey, version)) return std::nullopt;
    return version;
}

StateDocumentKind ClassifyStateDocument(std::string_view bytes) {
    const std::optional<nlohmann::json> document = ParseLargeJsonObject(bytes);
    return document ? ClassifyStateValue(*document) : StateDocumentKind::kUnknown;
}

std::optional<std::string> ExtractPresetBytes(std::string_view bytes) {
    const std::optional<nlohmann::json> document = ParseLargeJsonObject(bytes);
    if (!document) return std::nullopt;
    // A bare preset is handed on as it came.
    if (ClassifyStateValue(*document) == StateDocumentKind::kBarePreset) return std::string(bytes);
    // The part is dumped afresh, so the spacing of the source text is not kept. An unknown
    // document has no part and gives nothing.
    return Dumped(FindPresetPart(*document));
}

std::optional<std::string> ExtractSequencerBytes(std::string_view bytes) {
    const std::optional<nlohmann::json> document = ParseLargeJsonObject(bytes);
    if (!document) return std::nullopt;
    // A bare preset has no sequencer part, so it ends as nothing here, just like text that does
    // not parse.
    return Dumped(FindSequencerPart(*document));
}

std::optional<bool> ReadUseSequencerFlag(std::string_view bytes) {
    const std::optional<nlohmann::json> document = ParseLargeJsonObject(bytes);
    if (!document) return std::nullopt;
    return UseSequencerFlagOf(*document);
}

std::optional<std::int32_t> ReadFormatVersion(std::string_view bytes) {
    const std::optional<nlohmann::json> document = ParseLargeJsonObject(bytes);
    if (!document) return std::nullopt;
    return FormatVersionOf(*document);
}

}  // namespace zelk
