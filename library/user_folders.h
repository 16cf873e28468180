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

// Process-wide, filled once by LocateFactoryFolder: the bundle's "Resources"
// folder (the editor's resource base path) and its "Factory" folder.
std::filesystem::path& ResourceBasePathStorage();
std::filesystem::path& FactoryFolderStorage();

// The first call in a process fills both storages from the module's own
// path; every later call changes nothing.
void LocateFactoryFolder();

// Module path -> "Resources": two folders up is the bundle's "Contents".
std::filesystem::path ResourcesFolderFromModule(const std::filesystem::path& modulePath);

}  // namespace zelk
