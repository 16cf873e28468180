// The process-wide set of live engines. The controller accepts an engine
// address from a link message only when it names a registered engine, and
// can tell later whether its processor (and so the engine) is gone. Each
// registration has its own serial, so an engine built later at the same
// address is not taken for the one that was linked.
#pragma once

#include <cstdint>

namespace zelk {

class Engine;

// Engine constructor and destructor; main thread.
void RegisterEngine(const Engine* engine);
void UnregisterEngine(const Engine* engine);

// The serial of a live engine's registration; 0 when it is not registered.
std::uint64_t EngineRegistration(const Engine* engine);

}  // namespace zelk
