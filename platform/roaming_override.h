// The process-wide replacement of the roaming data folder, shared by the
// platforms' implementations.
#pragma once

#include <filesystem>

namespace zelk::detail {

inline std::filesystem::path& RoamingOverride() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace zelk::detail
