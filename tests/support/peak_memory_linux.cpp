/*
 * Reads the peak from getrusage; Linux gives ru_maxrss in kibibytes, hence the 1024.
 */
#include <sys/resource.h>

#include "tests/support/peak_memory.h"

namespace zelk::test {

std::uint64_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024u;
}

}  // namespace zelk::test
