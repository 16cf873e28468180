// The text forms of the slot's enumerated settings in preset JSON.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelk {

// Exact, case-sensitive matches; any other text reads as the family's
// fallback value, any other value writes as its fallback name.
std::int32_t ParseLoopMode(std::string_view text);
std::int32_t ParseLfoTarget(std::string_view text);
std::int32_t ParseLfoPhaseMode(std::string_view text);
std::int32_t ParseVoiceMode(std::string_view text);
std::int32_t ParseOutputBus(std::string_view text);

std::string_view LoopModeName(std::int32_t value);
std::string_view LfoTargetName(std::int32_t value);
std::string_view LfoPhaseModeName(std::int32_t value);
std::string_view VoiceModeName(std::int32_t value);
std::string_view OutputBusName(std::int32_t value);

}  // namespace zelk
