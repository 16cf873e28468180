// Linked into a second build of the sampler tests: every sampler they make
// renders its voices on the scalar lanes instead of the best path.
#include "engine/sampler/voice_bank.h"

namespace {
const bool kScalarLanes = [] {
    zelk::SetDefaultVoicePath(zelk::VoicePath::kScalarLanes);
    return true;
}();
}  // namespace
