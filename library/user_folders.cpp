/*
 * Derives the user data folders from the roaming folder and the factory folders from the module
 * path. The user folders are computed anew on every call, while the factory ones are kept in two
 * process-wide variables that stay empty until LocateFactoryFolder has succeeded.
 */
#include "library/user_folders.h"

#include <mutex>

#include "platform/module_path.h"
#include "platform/user_data_folder.h"

namespace zelk {

std::filesystem::path UserDataDirectoryIn(const std::filesystem::path& roamingFolder) {
    if (roamingFolder.empty()) return {};
    return roamingFolder / "Zelk Music" / "Zelk Sample";
}

std::filesystem::path UserDataDirectory() { return UserDataDirectoryIn(RoamingDataFolder()); }

std::filesystem::path RecordingsFolderPath() {
    const std::filesystem::path userData = UserDataDirectory();
    return userData.empty() ? userData : userData / "Recordings";
}

// A static inside the function is built on first use, so it is ready even for code running during
// static initialisation.
std::filesystem::path& ResourceBasePathStorage() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path& FactoryFolderStorage() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path ResourcesFolderFromModule(const std::filesystem::path& modulePath) {
    // "/b/Contents/x64/m.so" leads to "/b/Contents" and so to "/b/Contents/Resources"; a bare
    // "m.so" has no such parent and gives an empty path.
    const std::filesystem::path contents = modulePath.parent_path().parent_path();
    if (modulePath.empty() || contents.empty()) return {};
    return contents / "Resources";
}

void LocateFactoryFolderFrom(const std::filesystem::path& modulePath) {
    // Held over the check and both assignments, so concurrent calls cannot fill the storages
    // twice.
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    // Only a found folder is kept: a lookup that failed is tried again by
    // the next editor.
    if (!ResourceBasePathStorage().empty()) return;
    const std::filesystem::path resources = ResourcesFolderFromModule(modulePath);
    if (resources.empty()) return;
    ResourceBasePathStorage() = resources;
    FactoryFolderStorage() = resources / "Factory";
}

void LocateFactoryFolder() { LocateFactoryFolderFrom(ModulePath()); }

}  // namespace zelk
