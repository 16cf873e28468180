/*
 * Keeps a list of engine addresses, each with a serial number, behind one mutex. Registering adds
 * a pair, unregistering drops it, and a lookup compares addresses only, never following the
 * pointer. A lookup is therefore harmless even for an address whose engine is gone.
 */
#include "engine/control/engine_registry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace zelk {

namespace {

struct Entry {
    const Engine* engine;
    std::uint64_t serial;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
    std::uint64_t lastSerial = 0;
};

// Destroyed with the module; every engine is gone by then.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterEngine(const Engine* engine) {
    if (!engine) return;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = std::find_if(r.entries.begin(), r.entries.end(), [&](const Entry& e) { return e.engine == engine; });
    // A second registration of a listed engine keeps its first serial. The counter is raised
    // before use, so serials start at 1 and 0 stays free to mean not registered.
    if (it == r.entries.end()) r.entries.push_back(Entry{engine, ++r.lastSerial});
}

void UnregisterEngine(const Engine* engine) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.entries, [&](const Entry& e) { return e.engine == engine; });
}

std::uint64_t EngineRegistration(const Engine* engine) {
    if (!engine) return 0;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (const Entry& e : r.entries)
        if (e.engine == engine) return e.serial;
    return 0;
}

}  // namespace zelk
