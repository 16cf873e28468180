// Folders below the user data folder and the factory content in the bundle.
#pragma once

#include <filesystem>

namespace zelk {

// The roaming data folder joined with "Zelk Music" and "Zelk Sample"; empty
// when there is none. Nothing is created.
std::filesystem::path UserDataDirectory();
std::filesystem::path UserDataDirectoryIn(const std::filesystem::path& roamingFolder);

// "Recordings" below the user data folder; empty when that is empty.
std::filesystem::path RecordingsFolderPath();

// Process-wide, filled by LocateFactoryFolder: the bundle's "Resources"
// folder (the editor's resource base path) and its "Factory" folder.
std::filesystem::path& ResourceBasePathStorage();
std::filesystem::path& FactoryFolderStorage();

// Fills both storages from the module's own path while no resource base
// path is set; once one is set every later call changes nothing.
void LocateFactoryFolder();
// The same from a given module path (an empty one finds nothing).
void LocateFactoryFolderFrom(const std::filesystem::path& modulePath);

// Module path -> "Resources": two folders up is the bundle's "Contents".
std::filesystem::path ResourcesFolderFromModule(const std::filesystem::path& modulePath);

}  // namespace zelk
