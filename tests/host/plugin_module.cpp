#include "tests/host/plugin_module.h"

#include <cstdlib>

namespace zelk::test {

// ZELK_TEST_BUNDLE points the host tests at another bundle, such as the
// installed release build.
std::string BuiltBundlePath() {
    if (const char* other = std::getenv("ZELK_TEST_BUNDLE"); other && *other) return other;
    return ZELK_TEST_BUNDLE_PATH;
}

std::string PluginModule::ModulePathInBundle(const std::string& bundlePath) {
    std::string name = bundlePath;
    while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
    const size_t slash = name.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
    if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".vst3") == 0) stem.resize(stem.size() - 5);
    return name + "/Contents/" + kPlatformFolder + "/" + stem + kModuleSuffix;
}

}  // namespace zelk::test
