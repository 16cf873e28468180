#include "tests/support/alloc_guard.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZELK_SANITIZED 1
// Declared here: the compiler does not always ship the sanitizer headers.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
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
// Without a sanitizer: replace the C allocator's entry points and forward to
// glibc's own. The test host exports these (-rdynamic), so a loaded module
// and the C++ runtime's operator new and delete reach them too.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) {
    CountAlloc();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    CountAlloc();
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    CountAlloc();
    return __libc_realloc(p, n);
}
void free(void* p) {
    if (p) CountFree();
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) {
    CountAlloc();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return 22;  // EINVAL
    void* p = memalign(alignment, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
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
bool ModuleAllocationsCounted() { return true; }

}  // namespace zelk::test
