/*
 * Converts one slot record to and from a JSON object by walking two tables, a local one of text
 * members and the shared slot field table, so reading and writing agree on the keys. Each table
 * entry is handled by its form: flag, number or named choice. The sample bytes stand apart from
 * both tables and travel as base64. Reading writes straight into the caller's record, so the
 * values it already holds act as the defaults.
 */
#include "document/slot_json.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "document/base64.h"
#include "document/json_readers.h"
#include "document/preset_enums.h"
#include "document/records/slot_field_table.h"

namespace zelk {
namespace {

// Pairs a JSON key with a pointer to member, so one loop can read or write each field on whichever
// record it is given.
template <typename T>
struct Member {
    std::string_view key;
    T SlotRecord::*field;
};

constexpr std::array<Member<std::string>, 5> kTextMembers{{
    {"sample_id", &SlotRecord::sample_id},
    {"sample_path", &SlotRecord::sample_path},
    {"source_folder_id", &SlotRecord::source_folder_id},
    {"source_file_name", &SlotRecord::source_file_name},
    {"display_file_name", &SlotRecord::display_file_name},
}};

// The choices written by name; the numbers and flags come from the slot field table.
struct ChoiceNames {
    std::int32_t (*parse)(std::string_view);
    std::string_view (*name)(std::int32_t);
};

// Numbers and flags yield null pointers, so a caller must have dealt with those two forms before
// it calls through the result. A new named form needs its own case here.
constexpr ChoiceNames NamesOf(SlotFieldForm form) {
    switch (form) {
        case SlotFieldForm::kLoopMode:
            return {ParseLoopMode, LoopModeName};
        case SlotFieldForm::kLfoTarget:
            return {ParseLfoTarget, LfoTargetName};
        case SlotFieldForm::kLfoPhaseMode:
            return {ParseLfoPhaseMode, LfoPhaseModeName};
        case SlotFieldForm::kVoiceMode:
            return {ParseVoiceMode, VoiceModeName};
        case SlotFieldForm::kOutputBus:
            return {ParseOutputBus, OutputBusName};
        case SlotFieldForm::kNumber:
        case SlotFieldForm::kFlag:
            break;
    }
    return {nullptr, nullptr};
}

constexpr std::string_view kSampleDataKey = "sample_data";

// With 5 text members and sample_data, the field table must supply the other 41 of the 47; adding
// a field without raising the count stops the build.
static_assert(kTextMembers.size() + kSlotFields.size() + 1 == kSlotJsonMemberCount);

void ReadField(const nlohmann::json& object, const SlotField& f, SlotRecord& slot) {
    if (f.form == SlotFieldForm::kFlag) {
        ReadJsonBool(object, f.key, slot.*(f.flag));
    } else if (f.form == SlotFieldForm::kNumber) {
        ReadJsonInt(object, f.key, slot.*(f.number));
    } else {
        ReadJsonEnum(object, f.key, slot.*(f.number), NamesOf(f.form).parse);
    }
    // Runs even when the member was absent, so a default outside the range is pulled in as well.
    if (f.clampedOnRead) slot.*(f.number) = std::clamp(slot.*(f.number), f.minimum, f.maximum);
}

nlohmann::json FieldToJson(const SlotField& f, const SlotRecord& slot) {
    if (f.form == SlotFieldForm::kFlag) return slot.*(f.flag);
    if (f.form == SlotFieldForm::kNumber) return slot.*(f.number);
    return std::string(NamesOf(f.form).name(slot.*(f.number)));
}

void ReadSampleData(const nlohmann::json& object, SlotRecord& slot) {
    const nlohmann::json* member = FindJsonMember(object, kSampleDataKey);
    if (member == nullptr || !member->is_string()) return;
    // get_ref lends the stored string without copying it and throws on any other type, so the
    // is_string test has to come first.
    std::optional<std::vector<std::uint8_t>> bytes = DecodeBase64(member->get_ref<const std::string&>());
    if (bytes) slot.sample_data = std::move(*bytes);
}

}  // namespace

void ParseSlotJson(const nlohmann::json& object, SlotRecord& slot) {
    for (const auto& m : kTextMembers) ReadJsonString(object, m.key, slot.*m.field);
    for (const SlotField& f : kSlotFields) ReadField(object, f, slot);
    ReadSampleData(object, slot);
}

nlohmann::json SlotToJson(const SlotRecord& slot, bool embedSample) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& m : kTextMembers) object[std::string(m.key)] = slot.*m.field;
    for (const SlotField& f : kSlotFields) object[std::string(f.key)] = FieldToJson(f, slot);
    object[std::string(kSampleDataKey)] = embedSample ? EncodeBase64(slot.sample_data) : std::string();
    return object;
}

}  // namespace zelk
