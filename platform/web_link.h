// Opening a web link (the About dialog's addresses) in the user's browser or
// mail program. Only http, https and mailto links are opened: anything else
// (a file path, another scheme) could start a program.
#pragma once

#include <string>
#include <string_view>

namespace zelk {

// An http://, https:// or mailto: link (scheme in any letter case) with no
// space or control character in it.
bool IsOpenableWebLink(std::string_view link);

// Hands an openable link to the system (Linux: xdg-open; Windows: the
// shell's "open" verb) without waiting. False when the link is refused or
// could not be handed over.
bool OpenWebLink(std::string_view link);

// Why no link can be opened at all (Linux: xdg-open is not installed), for
// the user; empty when links can be handed over.
std::string WebLinkOpenerProblem();

}  // namespace zelk
