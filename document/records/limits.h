// The sizes of the document and of what plays it, and the parameter id
// ranges, each named once for engine, document, plug-in and editor.
#pragma once

namespace zelk {

inline constexpr int kSlotCount = 6;
inline constexpr int kTrackCount = 6;
// Scenes 1..8: the "Scene" parameter's entries and the sequencer's scene slots.
inline constexpr int kSceneSlotCount = 8;
inline constexpr int kPatternCount = 8;         // pattern choices 1..8 of a track
inline constexpr int kSamplerOutputBusses = 6;  // "Stereo Out", "Out 1".."Out 5"
inline constexpr int kMidiChannelCount = 16;
inline constexpr int kMidiControllerCount = 128;
// Controllers 1..127 may be learned; 0 means none.
inline constexpr int kMinLearnedController = 1;
inline constexpr int kMaxLearnedController = kMidiControllerCount - 1;
inline constexpr int kAllSoundOffController = 120;
inline constexpr int kAllNotesOffController = 123;

// Parameter and unit numbering.
inline constexpr int kSlotParamIdBase = 100000;
inline constexpr int kSlotParamIdStride = 32;
inline constexpr int kLastSlotParamId = kSlotParamIdBase + kSlotCount * kSlotParamIdStride - 1;
inline constexpr int kSceneParamId = 200000;
inline constexpr int kMidiProxyIdBase = 1000;
inline constexpr int kMidiProxyChannelPressure = kMidiControllerCount;
inline constexpr int kMidiProxyPitchBend = kMidiControllerCount + 1;
inline constexpr int kMidiProxyPerChannel = kMidiControllerCount + 2;  // controllers, pressure, pitch bend
inline constexpr int kLastMidiProxyParamId = kMidiProxyIdBase + kMidiChannelCount * kMidiProxyPerChannel - 1;
inline constexpr int kSlotUnitIdBase = 100;
inline constexpr int kGlobalUnitId = 200;

static_assert(kLastSlotParamId == 100191 && kLastMidiProxyParamId == 3079);

}  // namespace zelk
