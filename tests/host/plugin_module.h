// Loads a VST 3 bundle's module by path as a host does: on Linux dlopen,
// ModuleEntry, GetPluginFactory; on Windows LoadLibraryW, InitDll,
// GetPluginFactory; and the reverse on destruction.
#pragma once

#include <string>

#include "pluginterfaces/base/ipluginbase.h"

namespace zelk::test {

class PluginModule {
public:
    // bundlePath: the ".vst3" folder.
    explicit PluginModule(const std::string& bundlePath);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    bool Loaded() const { return factory_ != nullptr; }
    const std::string& Error() const { return error_; }
    Steinberg::IPluginFactory* Factory() const { return factory_; }
    // Resolves one exported symbol (nullptr when absent).
    void* Symbol(const char* name) const;

    static std::string ModulePathInBundle(const std::string& bundlePath);
    // The bundle's platform folder and the module file's extension.
    static const char* const kPlatformFolder;
    static const char* const kModuleSuffix;

private:
    void* handle_ = nullptr;
    Steinberg::IPluginFactory* factory_ = nullptr;
    std::string error_;
};

// The bundle the build produced, for tests.
std::string BuiltBundlePath();

}  // namespace zelk::test
