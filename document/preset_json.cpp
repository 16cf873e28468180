/*
 * Turns preset JSON into a PresetRecord and back. The text and byte entry points narrow down to
 * the one that takes a parsed value, which checks the version, fills a fresh record with defaults,
 * overlays the members and slots it finds, and only then replaces the caller's record. Numbers
 * outside their range are pulled into it rather than refused, so only a wrong shape or another
 * version stops a read. Writing builds the whole document from the record, with the sample bytes
 * optional.
 */
#include "document/preset_json.h"

#include <algorithm>
#include <utility>

#include "document/json_readers.h"
#include "document/json_text.h"
#include "document/sample_text_splice.h"
#include "document/slot_json.h"
#include "document/text_utils.h"

namespace zelk {
namespace {

constexpr std::string_view kAcceptedVersion = "v1";
// Stored files carry the level under the older key; both are read.
constexpr std::string_view kRecLevelKey = "rec_input_level";
constexpr std::string_view kRecLevelStoredKey = "rec_input_gain";

// Changes A to Z and nothing else, so the result does not depend on the locale and the bytes of
// multi-byte UTF-8 characters pass unchanged.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Nothing when the version is accepted; else the text as stored.
std::optional<std::string> RefusedVersion(const nlohmann::json& document) {
    const nlohmann::json* member = FindJsonMember(document, "version");
    // A document without a version, or with one that is not text, counts as accepted.
    if (member == nullptr || !member->is_string()) return std::nullopt;
    const std::string& text = member->get_ref<const std::string&>();
    // The lowered copy serves only the comparison: "V1" is accepted, while "V2" is refused and
    // handed back with its capital.
    const std::string lower = LowerAscii(text);
    if (lower.empty() || lower == kAcceptedVersion) return std::nullopt;
    return text;
}

void ReadClamped(const nlohmann::json& document, std::string_view key, std::int32_t low, std::int32_t high,
                 std::int32_t& target) {
    ReadJsonInt(document, key, target);
    // Clamps whatever the target holds after the read, found or not. A stored master level of 20
    // becomes 12, and -60 becomes -48.
    target = std::clamp(target, low, high);
}

void ReadPresetMembers(const nlohmann::json& document, PresetRecord& record) {
    ReadClamped(document, "master_output_db", kMasterOutputMinDb, kMasterOutputMaxDb, record.master_output_db);
    std::string name;
    // Read into a local first, so that a name of nothing but whitespace cannot displace the
    // record's default name.
    if (ReadJsonString(document, "preset_name", name)) {
        TrimWhitespace(name);
        if (!name.empty()) record.preset_name = std::move(name);
    }
    ReadClamped(document, "rec_input_mode", 0, kRecInputModeMax, record.rec_input_mode);
    // The newer key wins when both are present; the older one is consulted only when the first
    // read reports failure.
    if (!TryReadJsonInt(document, kRecLevelKey, record.rec_input_level)) {
        ReadJsonInt(document, kRecLevelStoredKey, record.rec_input_level);
    }
    // Clamped once after both attempts, so the range holds whichever key supplied the level.
    record.rec_input_level = std::clamp(record.rec_input_level, 0, kRecLevelMax);
    ReadClamped(document, "rec_monitor_level", 0, kRecLevelMax, record.rec_monitor_level);
}

void ReadSlots(const nlohmann::json& document, PresetRecord& record) {
    const nlohmann::json* slots = FindJsonMember(document, "slots");
    if (slots == nullptr || !slots->is_array()) return;
    // Elements past the sixth are ignored, and a shorter array leaves the remaining slots at their
    // defaults.
    const std::size_t count = std::min<std::size_t>(slots->size(), kSlotCount);
    for (std::size_t i = 0; i < count; ++i) {
        const nlohmann::json& element = (*slots)[i];
        // A skipped element still uses up its index, so the slots after it do not shift.
        if (!element.is_object()) continue;
        SlotRecord slot;
        // A plain SlotRecord starts on channel 1 and key 60 whatever its index, so both are set
        // before parsing; element 2 starts from channel 3 and key 62.
        slot.channel = DefaultSlotChannel(static_cast<int>(i));
        slot.key = DefaultSlotKey(static_cast<int>(i));
        ParseSlotJson(element, slot);
        record.slots[i] = std::move(slot);
    }
}

}  // namespace

int ParsePresetJsonValue(const nlohmann::json& document, PresetRecord& target, std::string& otherVersion) {
    if (!document.is_object()) return kPresetUnreadable;
    if (std::optional<std::string> refused = RefusedVersion(document)) {
        otherVersion = std::move(*refused);
        return kPresetOtherVersion;
    }
    // Starting from a new record rather than the target means members absent from the document
    // take defaults instead of keeping values of the previous preset.
    PresetRecord record;
    // ReadSlots replaces only slots that have an object in the array, so the others need their
    // channel and key from here.
    for (int i = 0; i < kSlotCount; ++i) {
        record.slots[i].channel = DefaultSlotChannel(i);
        record.slots[i].key = DefaultSlotKey(i);
    }
    ReadPresetMembers(document, record);
    ReadSlots(document, record);
    // The document's "mode" is not consulted; the writer puts the same "multi" there whatever the
    // record holds.
    record.mode = 0;
    target = std::move(record);
    return kPresetRead;
}

int ParsePresetJson(std::string_view text, PresetRecord& target, std::string& otherVersion) {
    std::optional<nlohmann::json> document = ParseLargeJsonObject(text);
    if (!document) return kPresetUnreadable;
    return ParsePresetJsonValue(*document, target, otherVersion);
}

int ParsePresetJson(const std::uint8_t* bytes, std::size_t length, PresetRecord& target, std::string& otherVersion) {
    // Must come before the view is built, since a view over a null pointer with a nonzero length
    // is undefined.
    if (bytes == nullptr) return kPresetUnreadable;
    return ParsePresetJson(std::string_view(reinterpret_cast<const char*>(bytes), length), target, otherVersion);
}

PresetRecord ResetPresetRecord() {
    PresetRecord record;
    std::string otherVersion;
    // The result can be ignored: the value is an object without a version, which is accepted.
    // Going through the reader keeps this default identical to what an empty slot list loads as.
    ParsePresetJsonValue(nlohmann::json::object({{"slots", nlohmann::json::array()}}), record, otherVersion);
    return record;
}

nlohmann::json PresetToJson(const PresetRecord& record, bool embedSamples) {
    nlohmann::json document = nlohmann::json::object();
    document["master_output_db"] = record.master_output_db;
    document["mode"] = "multi";
    document["preset_name"] = record.preset_name;
    // Only the older key is written; reading gets it back through the fallback in
    // ReadPresetMembers.
    document[std::string(kRecLevelStoredKey)] = record.rec_input_level;
    document["rec_input_mode"] = record.rec_input_mode;
    document["rec_monitor_level"] = record.rec_monitor_level;
    document["saved_by"] = record.saved_by;
    nlohmann::json slots = nlohmann::json::array();
    for (const SlotRecord& slot : record.slots) slots.push_back(SlotToJson(slot, embedSamples));
    document["slots"] = std::move(slots);
    // An empty version is written as the accepted one, any other as it stands.
    document["version"] = record.version.empty() ? std::string(kAcceptedVersion) : record.version;
    return document;
}

std::string PresetToJsonText(const PresetRecord& record) { return DumpJson(PresetToJson(record), kPresetTextIndent); }

}  // namespace zelk
