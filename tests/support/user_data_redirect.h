// Points this process's roaming data folder elsewhere. Linux: through
// XDG_CONFIG_HOME, which a loaded module reads as well. Windows: through the
// platform's override, since the shell's folder ignores the environment; a
// module loaded under wine keeps the folder of its (fresh) wine prefix.
#pragma once

#include <filesystem>

namespace zelk::test {

// An empty folder restores the system's own; gives what was set before
// (empty when nothing was).
std::filesystem::path RedirectRoamingDataFolder(const std::filesystem::path& folder);

}  // namespace zelk::test
