// The module's entry and exit points: ModuleEntry/ModuleExit as Linux hosts
// call them, InitDll/ExitDll for hosts that use those names. They only count
// nesting; the plug-in needs no set-up of its own at load time.
#include <atomic>

#include "pluginterfaces/base/fplatform.h"

namespace {
std::atomic<int> gModuleCounter{0};
void* gModuleHandle = nullptr;
}  // namespace

extern "C" {

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* sharedLibraryHandle) {
    if (gModuleCounter.fetch_add(1) == 0) gModuleHandle = sharedLibraryHandle;
    return true;
}

SMTG_EXPORT_SYMBOL bool ModuleExit() {
    const int before = gModuleCounter.fetch_sub(1);
    if (before <= 0) {
        gModuleCounter.store(0);
        return false;
    }
    if (before == 1) gModuleHandle = nullptr;
    return true;
}

SMTG_EXPORT_SYMBOL bool InitDll() { return ModuleEntry(nullptr); }

SMTG_EXPORT_SYMBOL bool ExitDll() { return ModuleExit(); }

}  // extern "C"
