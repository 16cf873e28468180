// "preferences.json": the global settings every instance shares. Never
// cached: each user loads, changes its field and saves the whole record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {

inline constexpr int32_t kDefaultSharedColor = 0x5394A7;

// Field names are the file's keys. Nothing is clamped here; users bound
// what they read.
struct Preferences {
    bool is_performance_dialog_pinned = false;
    int32_t drums_shared_color_hex = kDefaultSharedColor;  // a JSON number, not hex text
    int32_t drums_shared_cc_a = 74;
    int32_t drums_shared_cc_b = 75;
    int32_t drums_ui_max_width = 2000;
    bool tips_dismissed = false;
    std::vector<std::string> sample_folders;

    bool operator==(const Preferences&) const = default;
};

// The user data folder joined with "preferences.json", or empty.
std::filesystem::path PreferencesPath();

// Every field that is missing or of the wrong JSON type keeps its default;
// an unreadable file gives the defaults.
Preferences LoadPreferences();
Preferences PreferencesFromJson(std::string_view text);

// All seven keys in byte order, indented by 2, no final line break;
// written atomically. True when the file was written.
bool SavePreferences(const Preferences& preferences);
std::string PreferencesJson(const Preferences& preferences);

}  // namespace zelk
