/*
 * Linux file calls need no special long-path form, so the path comes back unchanged.
 */
#include "platform/utf8_path.h"

namespace zelk {

std::filesystem::path SystemPath(const std::filesystem::path& path) { return path; }

}  // namespace zelk
