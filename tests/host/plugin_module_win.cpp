/*
 * Performs the same staged load with the Win32 loader: each failing stage leaves its reason in
 * error_ and factory_ null. The handle is kept as void* and converted back by the two helpers
 * whenever a Win32 call needs it.
 */
#include <windows.h>

#include "platform/utf8_path.h"
#include "tests/host/plugin_module.h"

namespace zelk::test {

const char* const PluginModule::kPlatformFolder = "x86_64-win";
// The module shares the bundle folder's extension: "Kit.vst3" gives
// "Kit.vst3/Contents/x86_64-win/Kit.vst3".
const char* const PluginModule::kModuleSuffix = ".vst3";

namespace {

HMODULE AsModule(void* handle) { return static_cast<HMODULE>(handle); }

void* Find(void* handle, const char* name) { return reinterpret_cast<void*>(GetProcAddress(AsModule(handle), name)); }

}  // namespace

PluginModule::PluginModule(const std::string& bundlePath) {
    // The wide path keeps characters outside the ANSI code page intact for LoadLibraryW.
    const std::filesystem::path path = PathFromUtf8(ModulePathInBundle(bundlePath));
    handle_ = LoadLibraryW(path.c_str());
    if (!handle_) {
        error_ = "LoadLibraryW failed with error " + std::to_string(GetLastError());
        return;
    }
    using EntryFn = bool (*)();
    using FactoryFn = Steinberg::IPluginFactory* (*)();
    auto entry = reinterpret_cast<EntryFn>(Find(handle_, "InitDll"));
    auto getFactory = reinterpret_cast<FactoryFn>(Find(handle_, "GetPluginFactory"));
    if (!entry || !getFactory) {
        error_ = "entry points missing";
        return;
    }
    if (!entry()) {
        error_ = "InitDll failed";
        return;
    }
    factory_ = getFactory();
    if (!factory_) error_ = "GetPluginFactory returned null";
}

PluginModule::~PluginModule() {
    // Releasing calls into the module's code, so it must come before FreeLibrary unmaps it.
    if (factory_) factory_->release();
    if (handle_) {
        using ExitFn = bool (*)();
        if (auto exit = reinterpret_cast<ExitFn>(Find(handle_, "ExitDll"))) exit();
        FreeLibrary(AsModule(handle_));
    }
}

void* PluginModule::Symbol(const char* name) const { return handle_ ? Find(handle_, name) : nullptr; }

}  // namespace zelk::test
