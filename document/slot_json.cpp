#include "document/slot_json.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "document/base64.h"
#include "document/json_readers.h"
#include "document/preset_enums.h"

namespace zelk {
namespace {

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

constexpr std::array<Member<bool>, 2> kBoolMembers{{{"mute", &SlotRecord::mute}, {"solo", &SlotRecord::solo}}};

constexpr std::array<Member<std::int32_t>, 34> kIntMembers{{
    {"sample_length_smpl", &SlotRecord::sample_length_smpl},
    {"sample_start_smpl", &SlotRecord::sample_start_smpl},
    {"sample_end_smpl", &SlotRecord::sample_end_smpl},
    {"sample_start_pm", &SlotRecord::sample_start_pm},
    {"sample_end_pm", &SlotRecord::sample_end_pm},
    {"sample_loop_pm", &SlotRecord::sample_loop_pm},
    {"sample_start_offset_smpl", &SlotRecord::sample_start_offset_smpl},
    {"sample_end_offset_smpl", &SlotRecord::sample_end_offset_smpl},
    {"sample_loop_offset_smpl", &SlotRecord::sample_loop_offset_smpl},
    {"sample_gain_db", &SlotRecord::sample_gain_db},
    {"loop_crossfade_perc", &SlotRecord::loop_crossfade_perc},
    {"random_start_perc", &SlotRecord::random_start_perc},
    {"root_key", &SlotRecord::root_key},
    {"octave", &SlotRecord::octave},
    {"coarse", &SlotRecord::coarse},
    {"fine", &SlotRecord::fine},
    {"lfo_rate", &SlotRecord::lfo_rate},
    {"lfo_depth", &SlotRecord::lfo_depth},
    {"lfo_delay", &SlotRecord::lfo_delay},
    {"filter_hpf", &SlotRecord::filter_hpf},
    {"filter_gain", &SlotRecord::filter_gain},
    {"filter_lpf", &SlotRecord::filter_lpf},
    {"filter_vel_to_lpf", &SlotRecord::filter_vel_to_lpf},
    {"filter_hpf_reso", &SlotRecord::filter_hpf_reso},
    {"filter_lpf_reso", &SlotRecord::filter_lpf_reso},
    {"env_attack", &SlotRecord::env_attack},
    {"env_release", &SlotRecord::env_release},
    {"output_spread", &SlotRecord::output_spread},
    {"output_pan", &SlotRecord::output_pan},
    {"output_level", &SlotRecord::output_level},
    {"vel_to_level", &SlotRecord::vel_to_level},
    {"portamento_time", &SlotRecord::portamento_time},
    {"channel", &SlotRecord::channel},
    {"key", &SlotRecord::key},
}};

struct EnumMember {
    std::string_view key;
    std::int32_t SlotRecord::*field;
    std::int32_t (*parse)(std::string_view);
    std::string_view (*name)(std::int32_t);
};

constexpr std::array<EnumMember, 5> kEnumMembers{{
    {"loop_mode", &SlotRecord::loop_mode, ParseLoopMode, LoopModeName},
    {"lfo_target", &SlotRecord::lfo_target, ParseLfoTarget, LfoTargetName},
    {"lfo_phase_mode", &SlotRecord::lfo_phase_mode, ParseLfoPhaseMode, LfoPhaseModeName},
    {"voice_mode", &SlotRecord::voice_mode, ParseVoiceMode, VoiceModeName},
    {"output", &SlotRecord::output, ParseOutputBus, OutputBusName},
}};

constexpr std::string_view kSampleDataKey = "sample_data";

static_assert(kTextMembers.size() + kBoolMembers.size() + kIntMembers.size() + kEnumMembers.size() + 1 ==
              kSlotJsonMemberCount);

void ReadSampleData(const nlohmann::json& object, SlotRecord& slot) {
    const nlohmann::json* member = FindJsonMember(object, kSampleDataKey);
    if (member == nullptr || !member->is_string()) return;
    std::optional<std::vector<std::uint8_t>> bytes = DecodeBase64(member->get_ref<const std::string&>());
    if (bytes) slot.sample_data = std::move(*bytes);
}

}  // namespace

void ParseSlotJson(const nlohmann::json& object, SlotRecord& slot) {
    for (const auto& m : kTextMembers) ReadJsonString(object, m.key, slot.*m.field);
    for (const auto& m : kBoolMembers) ReadJsonBool(object, m.key, slot.*m.field);
    for (const auto& m : kIntMembers) ReadJsonInt(object, m.key, slot.*m.field);
    for (const auto& m : kEnumMembers) ReadJsonEnum(object, m.key, slot.*m.field, m.parse);
    ReadSampleData(object, slot);
    slot.coarse = std::clamp(slot.coarse, -kSlotCoarseLimit, kSlotCoarseLimit);
    slot.sample_gain_db = std::clamp(slot.sample_gain_db, -kSlotGainLimitDb, kSlotGainLimitDb);
}

nlohmann::json SlotToJson(const SlotRecord& slot, bool embedSample) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& m : kTextMembers) object[std::string(m.key)] = slot.*m.field;
    for (const auto& m : kBoolMembers) object[std::string(m.key)] = slot.*m.field;
    for (const auto& m : kIntMembers) object[std::string(m.key)] = slot.*m.field;
    for (const auto& m : kEnumMembers) object[std::string(m.key)] = std::string(m.name(slot.*m.field));
    object[std::string(kSampleDataKey)] = embedSample ? EncodeBase64(slot.sample_data) : std::string();
    return object;
}

}  // namespace zelk
