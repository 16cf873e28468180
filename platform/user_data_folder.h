// The roaming per-user data folder. Linux: $XDG_CONFIG_HOME, else
// $HOME/.config, else the password database's home joined with ".config".
// Windows: the shell's roaming application-data folder.
#pragma once

#include <filesystem>

namespace zelk {

// Empty when no folder can be found. Nothing is created.
std::filesystem::path RoamingDataFolder();

// Replaces the system's answer in this process (tests point it at a
// temporary folder, where the environment cannot); empty restores it.
void OverrideRoamingDataFolder(const std::filesystem::path& folder);

// The Linux choice itself (built on Linux only); empty or relative values
// count as unset.
std::filesystem::path RoamingDataFolderFrom(const char* xdgConfigHome, const char* home, const char* passwordHome);

}  // namespace zelk
