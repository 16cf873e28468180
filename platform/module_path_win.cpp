#include <windows.h>

#include <string>

#include "platform/module_path.h"

namespace zelk {

std::filesystem::path ModulePath() {
    HMODULE module = nullptr;
    // Any function of this module names the module's own file.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ModulePath), &module)) {
        return {};
    }
    // Long paths do not fit MAX_PATH: grow until the name is not cut.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
    return std::filesystem::path(buffer).lexically_normal();
}

}  // namespace zelk
