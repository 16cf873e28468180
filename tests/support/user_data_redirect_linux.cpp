/*
 * Switches XDG_CONFIG_HOME and returns its previous value.
 */
#include <cstdlib>

#include "tests/support/user_data_redirect.h"

namespace zelk::test {

std::filesystem::path RedirectRoamingDataFolder(const std::filesystem::path& folder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied before the change, which may invalidate the pointer from getenv.
    std::filesystem::path before = old ? old : "";
    if (folder.empty()) {
        unsetenv("XDG_CONFIG_HOME");
    } else {
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    return before;
}

}  // namespace zelk::test
