// Counts heap allocations and mutex locks made by the current thread while a
// guard is alive, so a test can prove that a block of audio work allocates
// nothing and takes no lock.
#pragma once

#include <cstddef>

namespace zelk::test {

class AllocGuard {
public:
    AllocGuard();
    ~AllocGuard();
    AllocGuard(const AllocGuard&) = delete;
    AllocGuard& operator=(const AllocGuard&) = delete;

    // Heap allocations (operator new, malloc, calloc, realloc) on this thread.
    std::size_t Allocations() const;
    // Frees on this thread.
    std::size_t Frees() const;
    // pthread_mutex_lock / trylock calls on this thread (0 under ThreadSanitizer,
    // which owns those symbols).
    std::size_t Locks() const;

private:
    std::size_t allocStart_, freeStart_, lockStart_;
};

// True when lock counting works in this build.
bool LockCountingAvailable();

// True when the C allocator (malloc, calloc, realloc, free) and the loaded
// plug-in module's own allocations are counted too. On Linux they are; on
// Windows only this program's operator new and delete are: a DLL links its
// own runtime, so the no-allocation proof through the module is Linux's.
bool ModuleAllocationsCounted();

}  // namespace zelk::test
