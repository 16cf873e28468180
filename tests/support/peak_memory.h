// The process's peak resident memory so far, in bytes.
#pragma once

#include <cstdint>

namespace zelk::test {

std::uint64_t PeakResidentBytes();

}  // namespace zelk::test
