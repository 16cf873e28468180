/*
 * Runs the load in stages, and the first one that fails sets error_ and returns, so factory_ stays
 * null and Loaded() reports false. ModulePathInBundle supplies the path, built from the two
 * constants below.
 */
#include "tests/host/plugin_module.h"

#include <dlfcn.h>

namespace zelk::test {

const char* const PluginModule::kPlatformFolder = "x86_64-linux";
const char* const PluginModule::kModuleSuffix = ".so";

PluginModule::PluginModule(const std::string& bundlePath) {
    const std::string path = ModulePathInBundle(bundlePath);
    // RTLD_NOW makes an unresolved symbol fail here, where dlerror can name it, and not at a later
    // call.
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
    // The factory's code lives in the module, so its reference goes before ModuleExit and dlclose.
    if (factory_) factory_->release();
    if (handle_) {
        using ExitFn = bool (*)();
        if (auto exit = reinterpret_cast<ExitFn>(dlsym(handle_, "ModuleExit"))) exit();
        dlclose(handle_);
    }
}

void* PluginModule::Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace zelk::test
