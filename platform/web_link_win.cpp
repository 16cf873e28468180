#include <windows.h>
// Its declarations need windows.h first.
#include <shellapi.h>

#include "platform/utf8_path.h"
#include "platform/web_link.h"

namespace zelk {

bool OpenWebLink(std::string_view link) {
    if (!IsOpenableWebLink(link)) return false;
    const std::wstring wide = PathFromUtf8(link).wstring();
    if (wide.empty()) return false;
    // Values above 32 mean the shell took the link.
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

// The shell's "open" verb is always there.
std::string WebLinkOpenerProblem() { return {}; }

}  // namespace zelk
