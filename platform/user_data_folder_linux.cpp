/*
 * Finds the roaming folder by taking the first usable answer in a fixed order: the process-wide
 * override, then the two environment variables, then the password database. The choice itself is a
 * pure function of three strings, so it can be run without touching the environment.
 */
#include "platform/user_data_folder.h"

#include "platform/roaming_override.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zelk {
namespace {

constexpr size_t kFallbackPasswordBuffer = 16384;

bool IsUsableFolder(const char* text) {
    return text != nullptr && text[0] != '\0' && std::filesystem::path(text).is_absolute();
}

std::string PasswordDatabaseHome() {
    // sysconf gives -1 when the system names no size, and the fallback is used then.
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : kFallbackPasswordBuffer);
    passwd entry{};
    passwd* found = nullptr;
    // Finding no entry for the user is not an error code: getpwuid_r returns 0 and leaves found
    // null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    // pw_dir points into buffer, so the text is copied out before buffer goes.
    return found->pw_dir;
}

}  // namespace

std::filesystem::path RoamingDataFolderFrom(const char* xdgConfigHome, const char* home, const char* passwordHome) {
    if (IsUsableFolder(xdgConfigHome)) return std::filesystem::path(xdgConfigHome);
    if (IsUsableFolder(home)) return std::filesystem::path(home) / ".config";
    if (IsUsableFolder(passwordHome)) return std::filesystem::path(passwordHome) / ".config";
    return {};
}

void OverrideRoamingDataFolder(const std::filesystem::path& folder) { detail::RoamingOverride() = folder; }

std::filesystem::path RoamingDataFolder() {
    if (!detail::RoamingOverride().empty()) return detail::RoamingOverride();
    const std::string passwordHome = PasswordDatabaseHome();
    return RoamingDataFolderFrom(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"), passwordHome.c_str());
}

}  // namespace zelk
