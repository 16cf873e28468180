// The roaming per-user data folder: $XDG_CONFIG_HOME, else $HOME/.config,
// else the password database's home joined with ".config".
#pragma once

#include <filesystem>

namespace zelk {

// Empty when no folder can be found. Nothing is created.
std::filesystem::path RoamingDataFolder();

// The choice itself; empty or relative values count as unset.
std::filesystem::path RoamingDataFolderFrom(const char* xdgConfigHome, const char* home, const char* passwordHome);

}  // namespace zelk
