// Windows: counts this program's operator new and delete. The C runtime's
// malloc lives in a system DLL and the plug-in module links its own C++
// runtime, so neither can be seen from here.
#include <cstdio>
#include <cstdlib>
#include <new>

#include "tests/support/alloc_guard.h"

namespace {

// The three counters only grow while a guard is alive and are never reset. Each guard remembers
// their values at its start and reports the difference, so nested guards each see their own span.
// All are per thread, so a guard must be created, read and destroyed on the same thread.
thread_local int tGuardDepth = 0;
thread_local std::size_t tAllocs = 0;
thread_local std::size_t tFrees = 0;

// A request for 0 bytes becomes 1, since malloc(0) may return null and that would be taken as a
// failure. The count goes up before the attempt, so a failed allocation counts too.
void* Allocate(std::size_t n) {
    if (tGuardDepth > 0) ++tAllocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

// Memory from _aligned_malloc must go back through _aligned_free, which is why the aligned
// operators pair with ReleaseAligned.
void* AllocateAligned(std::size_t n, std::align_val_t alignment) {
    if (tGuardDepth > 0) ++tAllocs;
    if (void* p = _aligned_malloc(n ? n : 1, static_cast<std::size_t>(alignment))) return p;
    throw std::bad_alloc();
}

void Release(void* p) {
    // Deleting null is legal and frees nothing, so it is not counted.
    if (p && tGuardDepth > 0) ++tFrees;
    std::free(p);
}

void ReleaseAligned(void* p) {
    if (p && tGuardDepth > 0) ++tFrees;
    _aligned_free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::align_val_t) noexcept { ReleaseAligned(p); }
void operator delete[](void* p, std::align_val_t) noexcept { ReleaseAligned(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { ReleaseAligned(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { ReleaseAligned(p); }

namespace zelk::test {

AllocGuard::AllocGuard() : allocStart_(tAllocs), freeStart_(tFrees), lockStart_(0) {
    static const bool said = [] {
        std::fprintf(stderr,
                     "allocation guard: only this program's operator new and delete are counted here; the "
                     "no-allocation proof through the plug-in module is the Linux build's\n");
        return true;
    }();
    (void)said;
    // Raised last, so anything the notice above allocates is not counted for an outermost guard.
    ++tGuardDepth;
}
AllocGuard::~AllocGuard() { --tGuardDepth; }
// With 5 allocations at the start and 7 now, this gives 2.
std::size_t AllocGuard::Allocations() const { return tAllocs - allocStart_; }
std::size_t AllocGuard::Frees() const { return tFrees - freeStart_; }
std::size_t AllocGuard::Locks() const { return 0; }
bool LockCountingAvailable() { return false; }
bool ModuleAllocationsCounted() { return false; }

}  // namespace zelk::test
