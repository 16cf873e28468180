/*
 * Maps small integers to fixed names by test and fallback, so any input is accepted, negatives
 * included; the returned views refer to string literals and never dangle.
 */
#include "ui/editor/slot_value_names.h"

namespace zelk::vst3 {

std::string_view OutputName(std::int32_t output) {
    static constexpr std::string_view kOutputs[] = {"OUT 1", "OUT 2", "OUT 3", "OUT 4", "OUT 5"};
    if (output >= 1 && output <= 5) return kOutputs[output - 1];
    return "MASTER";
}

std::string_view LfoTargetName(std::int32_t target) {
    if (target == 1) return "LPF";
    if (target == 2) return "LOOP";
    return "PITCH";
}

std::string_view LoopModeName(std::int32_t mode) {
    if (mode == 1) return "FWD";
    if (mode == 2) return "ALT";
    return "OFF";
}

}  // namespace zelk::vst3
