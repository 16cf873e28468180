// The preset document: one PresetRecord as JSON, samples embedded.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "document/preset_record.h"

namespace zelk {

inline constexpr int kPresetRead = 0;
inline constexpr int kPresetOtherVersion = 1;  // its version text handed back
inline constexpr int kPresetUnreadable = 2;

inline constexpr std::int32_t kMasterOutputMinDb = -48;
inline constexpr std::int32_t kMasterOutputMaxDb = 12;
inline constexpr std::int32_t kRecInputModeMax = 2;
inline constexpr std::int32_t kRecLevelMax = 100;
inline constexpr int kPresetTextIndent = 4;

// The target changes only on kPresetRead, otherVersion only on
// kPresetOtherVersion. Empty input is unreadable.
int ParsePresetJson(std::string_view text, PresetRecord& target, std::string& otherVersion);
int ParsePresetJson(const std::uint8_t* bytes, std::size_t length, PresetRecord& target, std::string& otherVersion);
// The same for a value already parsed; anything but an object is unreadable.
int ParsePresetJsonValue(const nlohmann::json& document, PresetRecord& target, std::string& otherVersion);

// The document default: what {"slots": []} reads as (slot i on channel
// i + 1 and key 60 + i).
PresetRecord ResetPresetRecord();

// With embedSamples false every "sample_data" is an empty text.
nlohmann::json PresetToJson(const PresetRecord& record, bool embedSamples = true);
std::string PresetToJsonText(const PresetRecord& record);  // indent 4

}  // namespace zelk
