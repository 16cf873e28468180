// Sizes of the sampler, named once; the shared counts are in the limits header.
#pragma once

#include "document/records/limits.h"

namespace zelk {

inline constexpr int kVoicesPerSlot = 6;
inline constexpr int kSamplerVoiceCount = kSlotCount * kVoicesPerSlot;
inline constexpr int kSamplerOutputChannels = 2 * kSamplerOutputBusses;
inline constexpr int kMidiNoteCount = 128;
inline constexpr int kModulationTargetCount = 11;  // targets 1..11, target t at index t - 1
inline constexpr int kParameterChangeRingSize = 1024;
inline constexpr int kSceneCommandRingSize = 8;
// Host automation and learned controllers outlive a new parameter block by this long.
inline constexpr double kAutomationHoldSeconds = 2.0;
inline constexpr double kDefaultSampleRate = 44100.0;
inline constexpr int kDefaultMaxBlockLength = 1024;
// How long a slot takes to fall silent when muted or left out of a solo.
inline constexpr double kSlotFadeSeconds = 0.005;

}  // namespace zelk
