// The file of the loaded module (shared object or program) this code lives in.
#pragma once

#include <filesystem>

namespace zelk {

// Absolute; empty when the loader cannot tell.
std::filesystem::path ModulePath();

}  // namespace zelk
