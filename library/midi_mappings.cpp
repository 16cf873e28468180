/*
 * Keeps the learned controller numbers as one JSON object in the user data folder. Loading passes
 * the file's text to MidiMappingsFromJson, and saving writes what MidiMappingsJson builds. Both
 * directions take their keys from MidiLearnTargetName, so changing a learnKey drops the
 * assignments stored under the old one.
 */
#include "library/midi_mappings.h"

#include <optional>

#include "document/json_readers.h"
#include "document/json_text.h"
#include "library/file_helpers.h"
#include "library/user_folders.h"

namespace zelk {
namespace {

constexpr int kMappingsIndent = 2;

}  // namespace

std::string_view MidiLearnTargetName(int index) {
    // The check comes before the cast: -1 as a size_t would index far past the table.
    return IsValidSlotParam(index) ? kSlotParamSpecs[static_cast<size_t>(index)].learnKey : std::string_view{};
}

std::filesystem::path MidiMappingsPath() {
    const std::filesystem::path userData = UserDataDirectory();
    // Joining onto an empty path would give a relative one, and the file would land in the working
    // directory.
    return userData.empty() ? userData : userData / "midi_mappings.json";
}

MidiLearnList MidiMappingsFromJson(std::string_view text) {
    MidiLearnList mappings{};
    const std::optional<nlohmann::json> object = ParseJsonObject(text);
    if (!object) return mappings;
    for (int i = 0; i < kSlotParamCount; ++i) {
        const nlohmann::json* member = FindJsonMember(*object, MidiLearnTargetName(i));
        int32_t controller = 0;
        if (member == nullptr || !JsonToInt32(*member, controller)) continue;
        // Values out of range are dropped, not clamped: 200 leaves the entry at its initial 0.
        if (controller >= kMinLearnedController && controller <= kMaxLearnedController) {
            mappings[static_cast<size_t>(i)] = controller;
        }
    }
    return mappings;
}

MidiLearnList LoadMidiMappings() {
    const std::filesystem::path path = MidiMappingsPath();
    std::string text;
    if (path.empty() || !ReadFileToString(path, text)) return MidiLearnList{};
    return MidiMappingsFromJson(text);
}

std::string MidiMappingsJson(std::span<const std::int32_t> mappings) {
    nlohmann::json object = nlohmann::json::object();
    for (int i = 0; i < kSlotParamCount; ++i) {
        const auto index = static_cast<size_t>(i);
        // Entries beyond kSlotParamCount are ignored, and values are written unchecked; the range
        // test happens on reading.
        object[std::string(MidiLearnTargetName(i))] = index < mappings.size() ? mappings[index] : 0;
    }
    return DumpJson(object, kMappingsIndent);
}

bool SaveMidiMappings(std::span<const std::int32_t> mappings) {
    const std::filesystem::path path = MidiMappingsPath();
    if (path.empty()) return false;
    return WriteFileAtomically(path, MidiMappingsJson(mappings));
}

}  // namespace zelk
