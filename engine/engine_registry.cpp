/*
 * Keeps one process-wide list of engine addresses behind a mutex, so that registering,
 * unregistering and looking up may come from different threads. The addresses are only compared,
 * never dereferenced.
 */
#include "engine/engine_registry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace zelk {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const Engine*> engines;
};

// Never destroyed: engines may outlive static destruction order.
Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

}  // namespace

void RegisterEngine(const Engine* engine) {
    if (!engine) return;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A second registration adds nothing, so the list holds each address at most once.
    if (std::find(r.engines.begin(), r.engines.end(), engine) == r.engines.end()) r.engines.push_back(engine);
}

void UnregisterEngine(const Engine* engine) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.engines.erase(std::remove(r.engines.begin(), r.engines.end(), engine), r.engines.end());
}

bool IsEngineRegistered(const Engine* engine) {
    if (!engine) return false;
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The answer describes the moment of the call: the engine may unregister as soon as the lock
    // is released.
    return std::find(r.engines.begin(), r.engines.end(), engine) != r.engines.end();
}

}  // namespace zelk
