/*
 * Remembers the last folder passed in a static, so each call can return the one before it.
 */
#include "platform/user_data_folder.h"
#include "tests/support/user_data_redirect.h"

namespace zelk::test {

std::filesystem::path RedirectRoamingDataFolder(const std::filesystem::path& folder) {
    static std::filesystem::path current;
    std::filesystem::path before = current;
    current = folder;
    OverrideRoamingDataFolder(folder);
    return before;
}

}  // namespace zelk::test
