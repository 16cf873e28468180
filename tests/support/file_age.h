// Sets a file's last change that many seconds into the past, without
// following a link (Linux); false when it cannot.
#pragma once

#include <ctime>
#include <filesystem>

namespace zelk::test {

bool SetModificationAge(const std::filesystem::path& path, std::time_t seconds);

}  // namespace zelk::test
