// The names the sampler panel and the status line give a slot's output bus,
// LFO target and loop mode.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk::vst3 {

// 1..5 "OUT 1".."OUT 5", every other value "MASTER".
std::string_view OutputName(std::int32_t output);
// 1 "LPF", 2 "LOOP", every other value "PITCH".
std::string_view LfoTargetName(std::int32_t target);
// 1 "FWD", 2 "ALT", every other value "OFF".
std::string_view LoopModeName(std::int32_t mode);

}  // namespace zelk::vst3
