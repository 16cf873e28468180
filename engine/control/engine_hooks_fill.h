// The families of hook entries, each filled by its own file.
#pragma once

#include "engine/control/engine_hooks.h"

namespace zelk::hooks {

void FillSamplerHooks(EngineHooks& hooks);
void FillRecorderHooks(EngineHooks& hooks);
void FillDocumentHooks(EngineHooks& hooks);
void FillSequencerHooks(EngineHooks& hooks);

}  // namespace zelk::hooks
