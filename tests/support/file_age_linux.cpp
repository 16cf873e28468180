/*
 * Writes the computed past time as both access and modification time, in whole seconds, through
 * lutimes.
 */
#include <sys/time.h>

#include "tests/support/file_age.h"

namespace zelk::test {

bool SetModificationAge(const std::filesystem::path& path, std::time_t seconds) {
    const std::time_t then = std::time(nullptr) - seconds;
    const struct timeval times[2] = {{then, 0}, {then, 0}};
    return ::lutimes(path.c_str(), times) == 0;
}

}  // namespace zelk::test
