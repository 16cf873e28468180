// The 27 per-slot parameters: one table read by processor, controller,
// sampler, document and editor alike, with the identifier arithmetic.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zelk {

// Describes each slot parameter once, in a constexpr table indexed by the enum's value, and maps
// slots, parameters and MIDI controllers to flat integer ids and back. Enum order, table row order
// and the scene bounds must therefore change together, since nothing here checks that a row
// matches its enumerator. The table lookups accept an out-of-range index and answer with an empty
// name, zero or false, while the id arithmetic checks nothing, so an id needs its range test
// before it is split.
enum class SlotParam : int {
    kCoarse = 0, kAttack, kRelease, kGain, kHpf, kLpf, kFine, kDelay, kDepth, kSpeed,
    kMute, kOctave, kLevel, kPan, kSpread, kEnd, kLoop, kStart,
    kScene1, kScene2, kScene3, kScene4, kScene5, kScene6, kScene7, kScene8,
    kSolo,
};

inline constexpr int kSlotParamCount = 27;
// SCENE entries must stay consecutive, because the scene lookup adds 0 to 7 to this index.
inline constexpr int kFirstSceneSlotParam = 18;
inline constexpr int kLastSceneSlotParam = 25;

struct SlotParamSpec {
    std::string_view name;      // display name
    int minimum;
    int maximum;
    int defaultValue;
    std::string_view learnKey;  // key in the MIDI-learn mappings file
    bool isList;                // published as an "OFF"/"ON" list
};

inline constexpr std::array<SlotParamSpec, kSlotParamCount> kSlotParamSpecs{{
    {"COARSE", -12, 12, 0, "coarse", false},
    {"ATTACK", 0, 100, 0, "env_attack", false},
    {"RELEASE", 0, 100, 18, "env_release", false},
    {"GAIN", 0, 100, 0, "filter_gain", false},
    {"HPF", 0, 100, 0, "filter_hpf", false},
    {"LPF", 0, 100, 100, "filter_lpf", false},
    {"FINE", -50, 50, 0, "fine", false},
    {"DELAY", 0, 100, 0, "lfo_delay", false},
    {"DEPTH", 0, 100, 0, "lfo_depth", false},
    {"SPEED", 0, 100, 18, "lfo_rate", false},
    {"MUTE", 0, 1, 0, "mute", true},
    {"OCTAVE", -2, 2, 0, "octave", false},
    {"LEVEL", 0, 100, 100, "output_level", false},
    {"PAN", 0, 100, 50, "output_pan", false},
    {"SPREAD", -50, 50, 0, "output_spread", false},
    {"END", 0, 1000, 1000, "sample_end_pm", false},
    {"LOOP", 0, 1000, 0, "sample_loop_pm", false},
    {"START", 0, 1000, 0, "sample_start_pm", false},
    {"SCENE 1", 0, 1, 0, "scene_1", false},
    {"SCENE 2", 0, 1, 0, "scene_2", false},
    {"SCENE 3", 0, 1, 0, "scene_3", false},
    {"SCENE 4", 0, 1, 0, "scene_4", false},
    {"SCENE 5", 0, 1, 0, "scene_5", false},
    {"SCENE 6", 0, 1, 0, "scene_6", false},
    {"SCENE 7", 0, 1, 0, "scene_7", false},
    {"SCENE 8", 0, 1, 0, "scene_8", false},
    {"SOLO", 0, 1, 0, "solo", true},
}};

struct SlotParamRangePair {
    int minimum;
    int maximum;
};

constexpr bool IsValidSlotParam(int p) { return p >= 0 && p < kSlotParamCount; }
constexpr bool IsSceneSlotParam(int p) { return p >= kFirstSceneSlotParam && p <= kLastSceneSlotParam; }
// SCENE entries have table rows like the others but are excluded here.
constexpr bool IsPublishedSlotParam(int p) { return IsValidSlotParam(p) && !IsSceneSlotParam(p); }

constexpr std::string_view SlotParamName(int p) { return IsValidSlotParam(p) ? kSlotParamSpecs[p].name : std::string_view{}; }
constexpr SlotParamRangePair SlotParamRange(int p) {
    return IsValidSlotParam(p) ? SlotParamRangePair{kSlotParamSpecs[p].minimum, kSlotParamSpecs[p].maximum}
                               : SlotParamRangePair{0, 0};
}
constexpr int SlotParamDefault(int p) { return IsValidSlotParam(p) ? kSlotParamSpecs[p].defaultValue : 0; }
constexpr bool IsListSlotParam(int p) { return IsValidSlotParam(p) && kSlotParamSpecs[p].isList; }

// Parameter and unit numbering.
inline constexpr int kSlotParamIdBase = 100000;
// Wider than the 27 entries, so offsets 27 to 31 of each slot are spare and a new entry leaves
// existing ids unchanged.
inline constexpr int kSlotParamIdStride = 32;
inline constexpr int kSceneParamId = 200000;
inline constexpr int kMidiProxyIdBase = 1000;
inline constexpr int kMidiProxyPerChannel = 130;  // 128 controllers, pressure, pitch bend
inline constexpr int kMidiProxyChannelPressure = 128;
inline constexpr int kMidiProxyPitchBend = 129;
inline constexpr int kSlotUnitIdBase = 100;
inline constexpr int kGlobalUnitId = 200;

// Slot 2, entry 5 (LPF) gives 100000 + 64 + 5 = 100069; dividing 69 by 32 returns slot 2,
// remainder 5.
constexpr int SlotParamId(int slot, int p) { return kSlotParamIdBase + slot * kSlotParamIdStride + p; }
constexpr int SlotFromParamId(int id) { return (id - kSlotParamIdBase) / kSlotParamIdStride; }
constexpr int SlotParamFromId(int id) { return (id - kSlotParamIdBase) % kSlotParamIdStride; }
// 191 is 5 * 32 + 31, so slots 0 to 5 pass. Spare offsets pass too; IsValidSlotParam tells them
// apart.
constexpr bool IsSlotParamId(int id) { return id >= kSlotParamIdBase && id <= kSlotParamIdBase + 191; }
constexpr int MidiProxyParamId(int channel, int k) { return kMidiProxyIdBase + channel * kMidiProxyPerChannel + k; }
constexpr int MidiProxyChannel(int id) { return (id - kMidiProxyIdBase) / kMidiProxyPerChannel; }
constexpr int MidiProxyController(int id) { return (id - kMidiProxyIdBase) % kMidiProxyPerChannel; }
// 3079 is 1000 + 16 * 130 - 1, the last id of channel 15.
constexpr bool IsMidiProxyParamId(int id) { return id >= kMidiProxyIdBase && id <= 3079; }

// A 7-bit MIDI value as a plain value of p: 0 gives the minimum, 127 the
// maximum, and a 0..1 entry reads 1 from 64 on.
constexpr int MidiValueToSlotParam(int p, int v) {
    const SlotParamRangePair r = SlotParamRange(p);
    const int c = v < 0 ? 0 : (v > 127 ? 127 : v);
    // Adding 63 before dividing sets the switch point: on a 0..1 entry, 63 gives 126 / 127 = 0 and
    // 64 gives 127 / 127 = 1. COARSE at 64 gives -12 + 1599 / 127 = 0.
    return r.minimum + (c * (r.maximum - r.minimum) + 63) / 127;
}

// The first scene whose SCENE entry is learned to cc and switched on by v;
// -1 when none.
constexpr int LearnedSceneForController(const std::array<std::int32_t, kSlotParamCount>& learned, int cc, int v) {
    // Refusing 0 keeps entries that hold 0 from ever matching.
    if (cc < 1 || cc > 127) return -1;
    for (int n = 0; n < 8; ++n) {
        const int p = kFirstSceneSlotParam + n;
        // When several scenes share a controller, the lowest one wins; values below 64 select
        // none.
        if (learned[p] == cc && MidiValueToSlotParam(p, v) != 0) return n;
    }
    return -1;
}

}  // namespace zelk
