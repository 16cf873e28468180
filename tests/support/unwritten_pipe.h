// A named pipe that nothing writes to (see unwritten_pipe_posix.h). Windows
// has no named pipes in the file system: there the pipe is never created.
#pragma once

#ifdef _WIN32
#include <chrono>
#include <filesystem>

namespace zelk::test {

class UnwrittenPipe {
public:
    static constexpr bool kSupported = false;
    explicit UnwrittenPipe(std::filesystem::path, std::chrono::milliseconds = std::chrono::seconds(3)) {}
    bool created() const { return false; }
    bool readerWasBlocked() const { return false; }
};

}  // namespace zelk::test
#else
#include "tests/support/unwritten_pipe_posix.h"
#endif
