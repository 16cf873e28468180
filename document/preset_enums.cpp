/*
 * Translates between preset text and the integers kept in a slot, in both directions, through
 * constant tables. Each family joins one table with its two fallbacks, and the exported functions
 * do no more than pick a family and pass it to one of two linear searches, one by text and one by
 * value. There is no mutable state, and the names handed out view string literals, so they stay
 * valid for the whole run.
 */
#include "document/preset_enums.h"

#include <array>
#include <span>

namespace zelk {
namespace {

struct EnumName {
    std::string_view name;
    std::int32_t value;
};

// One family: its names, what unknown text reads as, what unknown values write as.
struct EnumFamily {
    // A span owns nothing, so the table behind it must outlive the family; the namespace-scope
    // arrays below do.
    std::span<const EnumName> names;
    std::int32_t readFallback;
    std::string_view writeFallback;
};

constexpr std::array<EnumName, 3> kLoopModes{{{"off", 0}, {"forward", 1}, {"alternate", 2}}};
constexpr std::array<EnumName, 3> kLfoTargets{{{"pitch", 0}, {"lpf", 1}, {"loop", 2}}};
constexpr std::array<EnumName, 2> kLfoPhaseModes{{{"trig", 0}, {"free", 1}}};
constexpr std::array<EnumName, 2> kVoiceModes{{{"poly", 0}, {"mono", 1}}};
// The values run 0..5, matching the range of the "output" entry in kSlotFields, so a bus added
// here needs kSamplerOutputBusses raised too.
constexpr std::array<EnumName, 6> kOutputBusses{
    {{"master", 0}, {"out_1", 1}, {"out_2", 2}, {"out_3", 3}, {"out_4", 4}, {"out_5", 5}}};

constexpr EnumFamily kLoopModeFamily{kLoopModes, 0, "off"};
constexpr EnumFamily kLfoTargetFamily{kLfoTargets, 0, "pitch"};
// The one family that does not fall back to 0. Both of its fallbacks mean the same entry, so an
// unknown 7 is written as "free" and reads back as 1.
constexpr EnumFamily kLfoPhaseModeFamily{kLfoPhaseModes, 1, "free"};
constexpr EnumFamily kVoiceModeFamily{kVoiceModes, 0, "poly"};
constexpr EnumFamily kOutputBusFamily{kOutputBusses, 0, "master"};

std::int32_t ValueOf(const EnumFamily& family, std::string_view text) {
    for (const EnumName& entry : family.names) {
        if (entry.name == text) return entry.value;
    }
    return family.readFallback;
}

std::string_view NameOf(const EnumFamily& family, std::int32_t value) {
    for (const EnumName& entry : family.names) {
        if (entry.value == value) return entry.name;
    }
    return family.writeFallback;
}

}  // namespace

std::int32_t ParseLoopMode(std::string_view text) { return ValueOf(kLoopModeFamily, text); }
std::int32_t ParseLfoTarget(std::string_view text) { return ValueOf(kLfoTargetFamily, text); }
std::int32_t ParseLfoPhaseMode(std::string_view text) { return ValueOf(kLfoPhaseModeFamily, text); }
std::int32_t ParseVoiceMode(std::string_view text) { return ValueOf(kVoiceModeFamily, text); }
std::int32_t ParseOutputBus(std::string_view text) { return ValueOf(kOutputBusFamily, text); }

std::string_view LoopModeName(std::int32_t value) { return NameOf(kLoopModeFamily, value); }
std::string_view LfoTargetName(std::int32_t value) { return NameOf(kLfoTargetFamily, value); }
std::string_view LfoPhaseModeName(std::int32_t value) { return NameOf(kLfoPhaseModeFamily, value); }
std::string_view VoiceModeName(std::int32_t value) { return NameOf(kVoiceModeFamily, value); }
std::string_view OutputBusName(std::int32_t value) { return NameOf(kOutputBusFamily, value); }

}  // namespace zelk
