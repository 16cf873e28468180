#include "platform/module_path.h"

#include <dlfcn.h>

#include <system_error>

namespace zelk {

std::filesystem::path ModulePath() {
    Dl_info info{};
    // Any function of this module names the module's own file.
    if (dladdr(reinterpret_cast<const void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr ||
        info.dli_fname[0] == '\0') {
        return {};
    }
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::filesystem::path{} : path.lexically_normal();
}

}  // namespace zelk
