// The platform's own limits on file names, applied after the escaping.
// Linux takes every escaped name as it is. Windows refuses device names
// (CON, NUL, COM1...) with any extension and drops trailing dots and
// spaces: there such names get one more byte escaped, so that each name
// stays distinct, writable and reads back as it was.
#pragma once

#include <string>

namespace zelk {

void ApplyPlatformFileNameRules(std::string& escapedName);

}  // namespace zelk
