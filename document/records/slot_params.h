// The 27 per-slot parameters: names, learn keys, ranges and defaults (from
// the slot field table), and the identifier arithmetic, read by processor,
// controller, sampler, document and editor alike.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "document/records/limits.h"
#include "document/records/slot_field_table.h"
#include "document/records/slot_param_index.h"

namespace zelk {

struct SlotParamSpec {
    std::string_view name;      // display name
    std::string_view learnKey;  // key in the MIDI-learn mappings file
};

inline constexpr std::array<SlotParamSpec, kSlotParamCount> kSlotParamSpecs{{
    {"COARSE", "coarse"},      {"ATTACK", "env_attack"},   {"RELEASE", "env_release"},
    {"GAIN", "filter_gain"},   {"HPF", "filter_hpf"},      {"LPF", "filter_lpf"},
    {"FINE", "fine"},          {"DELAY", "lfo_delay"},     {"DEPTH", "lfo_depth"},
    {"SPEED", "lfo_rate"},     {"MUTE", "mute"},           {"OCTAVE", "octave"},
    {"LEVEL", "output_level"}, {"PAN", "output_pan"},      {"SPREAD", "output_spread"},
    {"END", "sample_end_pm"},  {"LOOP", "sample_loop_pm"}, {"START", "sample_start_pm"},
    {"SCENE 1", "scene_1"},    {"SCENE 2", "scene_2"},     {"SCENE 3", "scene_3"},
    {"SCENE 4", "scene_4"},    {"SCENE 5", "scene_5"},     {"SCENE 6", "scene_6"},
    {"SCENE 7", "scene_7"},    {"SCENE 8", "scene_8"},     {"SOLO", "solo"},
}};

// A learned field keeps its document key in the mappings file.
static_assert([] {
    for (int p = 0; p < kSlotParamCount; ++p) {
        const int k = kSlotParamFieldIndex[p];
        if (k >= 0 && kSlotFields[k].key != kSlotParamSpecs[p].learnKey) return false;
    }
    return kLastSceneSlotParam - kFirstSceneSlotParam + 1 == kSceneSlotCount;
}());

struct SlotParamRangePair {
    int minimum;
    int maximum;
};

constexpr std::string_view SlotParamName(int p) {
    return IsValidSlotParam(p) ? kSlotParamSpecs[p].name : std::string_view{};
}
// A scene entry is a switch, 0 or 1.
constexpr SlotParamRangePair SlotParamRange(int p) {
    const int k = SlotParamFieldIndex(p);
    if (k >= 0) return {kSlotFields[k].minimum, kSlotFields[k].maximum};
    return IsSceneSlotParam(p) ? SlotParamRangePair{0, 1} : SlotParamRangePair{0, 0};
}
constexpr int SlotParamDefault(int p) {
    const int k = SlotParamFieldIndex(p);
    return k >= 0 ? kSlotFields[k].defaultValue : 0;
}
// Published as an "OFF"/"ON" list.
constexpr bool IsListSlotParam(int p) {
    const int k = SlotParamFieldIndex(p);
    return k >= 0 && kSlotFields[k].form == SlotFieldForm::kFlag;
}

constexpr int SlotParamId(int slot, int p) { return kSlotParamIdBase + slot * kSlotParamIdStride + p; }
constexpr int SlotFromParamId(int id) { return (id - kSlotParamIdBase) / kSlotParamIdStride; }
constexpr int SlotParamFromId(int id) { return (id - kSlotParamIdBase) % kSlotParamIdStride; }
constexpr bool IsSlotParamId(int id) { return id >= kSlotParamIdBase && id <= kLastSlotParamId; }
constexpr int MidiProxyParamId(int channel, int k) { return kMidiProxyIdBase + channel * kMidiProxyPerChannel + k; }
constexpr int MidiProxyChannel(int id) { return (id - kMidiProxyIdBase) / kMidiProxyPerChannel; }
constexpr int MidiProxyController(int id) { return (id - kMidiProxyIdBase) % kMidiProxyPerChannel; }
constexpr bool IsMidiProxyParamId(int id) { return id >= kMidiProxyIdBase && id <= kLastMidiProxyParamId; }

// A 7-bit MIDI value as a plain value of p: 0 gives the minimum, 127 the
// maximum, and a 0..1 entry reads 1 from 64 on.
constexpr int MidiValueToSlotParam(int p, int v) {
    const SlotParamRangePair r = SlotParamRange(p);
    const int c = v < 0 ? 0 : (v > 127 ? 127 : v);
    return r.minimum + (c * (r.maximum - r.minimum) + 63) / 127;
}

// The first scene whose SCENE entry is learned to cc and switched on by v;
// -1 when none.
constexpr int LearnedSceneForController(const std::array<std::int32_t, kSlotParamCount>& learned, int cc, int v) {
    if (cc < kMinLearnedController || cc > kMaxLearnedController) return -1;
    for (int n = 0; n < kSceneSlotCount; ++n) {
        const int p = kFirstSceneSlotParam + n;
        if (learned[p] == cc && MidiValueToSlotParam(p, v) != 0) return n;
    }
    return -1;
}

}  // namespace zelk
