#include <psapi.h>
#include <windows.h>

#include "tests/support/peak_memory.h"

namespace zelk::test {

std::uint64_t PeakResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

}  // namespace zelk::test
