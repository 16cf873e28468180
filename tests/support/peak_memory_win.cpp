#include <windows.h>
// Its declarations need windows.h first.
#include <psapi.h>

#include "tests/support/peak_memory.h"

namespace zelk::test {

std::uint64_t PeakResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

}  // namespace zelk::test
