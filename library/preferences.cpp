/*
 * Converts the shared settings between a Preferences record and a JSON object in the user data
 * folder. Reading starts from a default record and overwrites the fields it finds; writing builds
 * a new object from the record alone. A key this code does not know is therefore lost at the next
 * load and save.
 */
#include "library/preferences.h"

#include <optional>

#include "document/json_readers.h"
#include "document/json_text.h"
#include "library/file_helpers.h"
#include "library/user_folders.h"

namespace zelk {
namespace {

constexpr int kPreferencesIndent = 2;

void ReadFolderList(const nlohmann::json& object, std::vector<std::string>& folders) {
    const nlohmann::json* member = FindJsonMember(object, "sample_folders");
    if (member == nullptr || !member->is_array()) return;
    for (const nlohmann::json& element : *member) {
        // Elements of another type are skipped one by one, so ["a", 5, "b"] gives "a" and "b";
        // get<std::string>() would throw on the 5.
        if (element.is_string()) folders.push_back(element.get<std::string>());
    }
}

}  // namespace

std::filesystem::path PreferencesPath() {
    const std::filesystem::path userData = UserDataDirectory();
    // An empty path tells the load and save functions that there is no place for the file; a bare
    // file name would point into the working directory.
    return userData.empty() ? userData : userData / "preferences.json";
}

Preferences PreferencesFromJson(std::string_view text) {
    Preferences preferences;
    const std::optional<nlohmann::json> object = ParseJsonObject(text);
    if (!object) return preferences;
    // Each reader is handed a field that already holds its default. A new setting needs a line
    // here and one in PreferencesJson under exactly the same key, or it will not survive a save
    // and load.
    ReadJsonBool(*object, "is_performance_dialog_pinned", preferences.is_performance_dialog_pinned);
    ReadJsonInt(*object, "drums_shared_color_hex", preferences.drums_shared_color_hex);
    ReadJsonInt(*object, "drums_shared_cc_a", preferences.drums_shared_cc_a);
    ReadJsonInt(*object, "drums_shared_cc_b", preferences.drums_shared_cc_b);
    ReadJsonInt(*object, "drums_ui_max_width", preferences.drums_ui_max_width);
    ReadJsonBool(*object, "tips_dismissed", preferences.tips_dismissed);
    ReadFolderList(*object, preferences.sample_folders);
    return preferences;
}

Preferences LoadPreferences() {
    const std::filesystem::path path = PreferencesPath();
    std::string text;
    if (path.empty() || !ReadFileToString(path, text)) return Preferences{};
    return PreferencesFromJson(text);
}

std::string PreferencesJson(const Preferences& preferences) {
    nlohmann::json object = nlohmann::json::object();
    object["is_performance_dialog_pinned"] = preferences.is_performance_dialog_pinned;
    object["drums_shared_color_hex"] = preferences.drums_shared_color_hex;
    object["drums_shared_cc_a"] = preferences.drums_shared_cc_a;
    object["drums_shared_cc_b"] = preferences.drums_shared_cc_b;
    object["drums_ui_max_width"] = preferences.drums_ui_max_width;
    object["tips_dismissed"] = preferences.tips_dismissed;
    // Set before the loop so that an empty list is written as [] rather than leaving the key out.
    object["sample_folders"] = nlohmann::json::array();
    for (const std::string& folder : preferences.sample_folders) object["sample_folders"].push_back(folder);
    return DumpJson(object, kPreferencesIndent);
}

bool SavePreferences(const Preferences& preferences) {
    const std::filesystem::path path = PreferencesPath();
    if (path.empty()) return false;
    return WriteFileAtomically(path, PreferencesJson(preferences));
}

}  // namespace zelk
