// Where the built (or, with ZELK_TEST_BUNDLE, the installed) bundle keeps
// its factory content.
#pragma once

#include <filesystem>

#include "tests/host/plugin_module.h"

namespace zelk::test {

inline std::filesystem::path BundleResources() {
    return std::filesystem::path(BuiltBundlePath()) / "Contents" / "Resources";
}

}  // namespace zelk::test
