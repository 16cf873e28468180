// The process-wide set of live engines. The controller accepts an engine
// address from a link message only when it names a registered engine, and
// can tell later whether its processor (and so the engine) is gone.
#pragma once

namespace zelk {

class Engine;

// Engine constructor and destructor; main thread.
void RegisterEngine(const Engine* engine);
void UnregisterEngine(const Engine* engine);

bool IsEngineRegistered(const Engine* engine);

}  // namespace zelk
