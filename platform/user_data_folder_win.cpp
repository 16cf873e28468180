#include <windows.h>
// Its declarations need windows.h first.
#include <shlobj.h>

#include "platform/roaming_override.h"
#include "platform/user_data_folder.h"

namespace zelk {

void OverrideRoamingDataFolder(const std::filesystem::path& folder) { detail::RoamingOverride() = folder; }

std::filesystem::path RoamingDataFolder() {
    if (!detail::RoamingOverride().empty()) return detail::RoamingOverride();
    PWSTR folder = nullptr;
    std::filesystem::path result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)) && folder != nullptr) {
        result = std::filesystem::path(folder);
    }
    CoTaskMemFree(folder);  // also when the call failed: it may still have allocated
    return result.is_absolute() ? result : std::filesystem::path{};
}

}  // namespace zelk
