// A full disk for tests (see file_size_limit_posix.h). Windows has no
// limit on the size a process may write: there the limit is not set.
#pragma once

#ifdef _WIN32
#include <cstdint>

namespace zelk::test {

class FileSizeLimit {
public:
    static constexpr bool kSupported = false;
    explicit FileSizeLimit(std::uint64_t) {}
};

}  // namespace zelk::test
#else
#include "tests/support/file_size_limit_posix.h"
#endif
