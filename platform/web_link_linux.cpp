/*
 * Checks a link, then passes it to the desktop's opener as a helper program's single argument. The
 * same program name serves the installed check and the message, so they cannot disagree.
 */
#include <string>

#include "platform/helper_program.h"
#include "platform/web_link.h"

namespace zelk {
namespace {

constexpr const char* kOpener = "xdg-open";

}  // namespace

bool OpenWebLink(std::string_view link) {
    if (!IsOpenableWebLink(link)) return false;
    return StartHelperProgram(kOpener, {std::string(link)});
}

std::string WebLinkOpenerProblem() {
    if (IsHelperProgramInstalled(kOpener)) return {};
    return std::string(kOpener) + " is not installed; install the xdg-utils package to open links.";
}

}  // namespace zelk
