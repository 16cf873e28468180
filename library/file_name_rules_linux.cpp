/*
 * Leaves the name as it is: EscapeFileName has already escaped "/" and NUL, the two bytes Linux
 * forbids.
 */
#include "library/file_name_rules.h"

namespace zelk {

void ApplyPlatformFileNameRules(std::string&) {}

}  // namespace zelk
