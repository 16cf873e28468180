#include "tests/support/alloc_guard.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELK_SANITIZED 1
// Declared here: the compiler does not always ship the sanitizer headers.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, std::size_t), void (*free_hook)(const volatile void*));
#else
#define ZELK_SANITIZED 0
#endif
#if defined(__SANITIZE_THREAD__)
#define ZELK_TSAN_BUILD 1
#else
#define ZELK_TSAN_BUILD 0
#endif

namespace {

// Plain thread-locals: counted only while a guard is alive on the thread.
__attribute__((tls_model("initial-exec"))) thread_local int tGuardDepth = 0;
__attribute__((tls_model("initial-exec"))) thread_local std::size_t tAllocs = 0;
__attribute__((tls_model("initial-exec"))) thread_local std::size_t tFrees = 0;
__attribute__((tls_model("initial-exec"))) thread_local std::size_t tLocks = 0;

inline void CountAlloc() {
    if (tGuardDepth > 0) ++tAllocs;
}
inline void CountFree() {
    if (tGuardDepth > 0) ++tFrees;
}

}  // namespace

#if ZELK_SANITIZED
// The sanitizer allocator calls these for every allocation, whatever the
// entry point (malloc, new, the plug-in module's own calls).
extern "C" {
static void MallocHook(const volatile void*, std::size_t) { CountAlloc(); }
static void FreeHook(const volatile void*) { CountFree(); }
}
namespace {
struct HookInstaller {
    HookInstaller() { __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook); }
} gHookInstaller;
}  // namespace
#else
// Without a sanitizer: replace the global operator new family. The test
// host exports these (-rdynamic), so a loaded module uses them too.
void* operator new(std::size_t n) {
    CountAlloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    CountAlloc();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
    CountAlloc();
    std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
void operator delete(void* p) noexcept {
    if (p) CountFree();
    std::free(p);
}
void operator delete[](void* p) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }
void operator delete(void* p, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { ::operator delete(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { ::operator delete(p); }
#endif

#if !ZELK_TSAN_BUILD
// Lock counting: interpose pthread_mutex_lock and forward to the real one.
extern "C" int pthread_mutex_lock(pthread_mutex_t* m) {
    using Fn = int (*)(pthread_mutex_t*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (tGuardDepth > 0) ++tLocks;
    return real(m);
}
extern "C" int pthread_mutex_trylock(pthread_mutex_t* m) {
    using Fn = int (*)(pthread_mutex_t*);
    static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "pthread_mutex_trylock"));
    if (tGuardDepth > 0) ++tLocks;
    return real(m);
}
#endif

namespace zelk::test {

AllocGuard::AllocGuard() : allocStart_(tAllocs), freeStart_(tFrees), lockStart_(tLocks) { ++tGuardDepth; }
AllocGuard::~AllocGuard() { --tGuardDepth; }
std::size_t AllocGuard::Allocations() const { return tAllocs - allocStart_; }
std::size_t AllocGuard::Frees() const { return tFrees - freeStart_; }
std::size_t AllocGuard::Locks() const { return tLocks - lockStart_; }
bool LockCountingAvailable() { return !ZELK_TSAN_BUILD; }

}  // namespace zelk::test
