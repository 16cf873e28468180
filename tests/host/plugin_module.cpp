#include "tests/host/plugin_module.h"

#include <dlfcn.h>

#include <cstdlib>

namespace zelk::test {

std::string PluginModule::ModulePathInBundle(const std::string& bundlePath) {
    std::string name = bundlePath;
    while (!name.empty() && name.back() == '/') name.pop_back();
    const size_t slash = name.find_last_of('/');
    std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
    if (stem.size() > 5 && stem.compare(stem.size() - 5, 5, ".vst3") == 0) stem.resize(stem.size() - 5);
    return name + "/Contents/x86_64-linux/" + stem + ".so";
}

PluginModule::PluginModule(const std::string& bundlePath) {
    const std::string path = ModulePathInBundle(bundlePath);
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        error_ = dlerror();
        return;
    }
    using EntryFn = bool (*)(void*);
    using FactoryFn = Steinberg::IPluginFactory* (*)();
    auto entry = reinterpret_cast<EntryFn>(dlsym(handle_, "ModuleEntry"));
    auto getFactory = reinterpret_cast<FactoryFn>(dlsym(handle_, "GetPluginFactory"));
    if (!entry || !getFactory) {
        error_ = "entry points missing";
        return;
    }
    if (!entry(handle_)) {
        error_ = "ModuleEntry failed";
        return;
    }
    factory_ = getFactory();
    if (!factory_) error_ = "GetPluginFactory returned null";
}

PluginModule::~PluginModule() {
    if (factory_) factory_->release();
    if (handle_) {
        using ExitFn = bool (*)();
        if (auto exit = reinterpret_cast<ExitFn>(dlsym(handle_, "ModuleExit"))) exit();
        dlclose(handle_);
    }
}

void* PluginModule::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

// ZELK_TEST_BUNDLE points the host tests at another bundle, such as the
// installed release build.
std::string BuiltBundlePath() {
    if (const char* other = std::getenv("ZELK_TEST_BUNDLE"); other && *other) return other;
    return ZELK_TEST_BUNDLE_PATH;
}

}  // namespace zelk::test
