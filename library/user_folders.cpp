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

std::filesystem::path& ResourceBasePathStorage() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path& FactoryFolderStorage() {
    static std::filesystem::path path;
    return path;
}

std::filesystem::path ResourcesFolderFromModule(const std::filesystem::path& modulePath) {
    const std::filesystem::path contents = modulePath.parent_path().parent_path();
    if (modulePath.empty() || contents.empty()) return {};
    return contents / "Resources";
}

void LocateFactoryFolder() {
    static std::once_flag located;
    std::call_once(located, [] {
        const std::filesystem::path resources = ResourcesFolderFromModule(ModulePath());
        if (resources.empty()) return;
        ResourceBasePathStorage() = resources;
        FactoryFolderStorage() = resources / "Factory";
    });
}

}  // namespace zelk
