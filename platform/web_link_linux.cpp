#include <string>

#include "platform/helper_program.h"
#include "platform/web_link.h"

namespace zelk {

bool OpenWebLink(std::string_view link) {
    if (!IsOpenableWebLink(link)) return false;
    return StartHelperProgram("xdg-open", {std::string(link)});
}

}  // namespace zelk
