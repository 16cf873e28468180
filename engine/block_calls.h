// How block processing reaches the sampler and the sequencer. Each call
// uses the member named beside it when that part offers it; until then
// the block goes on without it (nothing launched), so the engine builds
// and runs while those parts grow.
//
//   Sampler::HandleMidi(const MidiVoiceMessage&, bool fromHost)
//   Sampler::SetModulation(int channel, int target, int amount)
//   Sampler::SetSlotParamFromAudio(int slot, int param, int value)
//   Sampler::PopSceneCommand() -> int                    (a MIDI-learned scene request, -1 when none)
//   Sequencer::LaunchRequestedScene(int scene) -> double (the launch beat, NaN when none)
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

#include "engine/event_list.h"

namespace zelk::block_calls {

template <typename S>
void HandleMidi(S& sampler, const MidiVoiceMessage& message, bool fromHost) noexcept {
    if constexpr (requires { sampler.HandleMidi(message, fromHost); }) sampler.HandleMidi(message, fromHost);
}

template <typename S>
void SetModulation(S& sampler, int channel, int target, int amount) noexcept {
    if constexpr (requires { sampler.SetModulation(channel, target, amount); })
        sampler.SetModulation(channel, target, amount);
}

template <typename S>
void SetSlotParamFromAudio(S& sampler, int slot, int param, int value) noexcept {
    if constexpr (requires { sampler.SetSlotParamFromAudio(slot, param, value); })
        sampler.SetSlotParamFromAudio(slot, param, value);
}

// The next MIDI-learned scene request; -1 when none.
template <typename S>
int PopSceneCommand(S& sampler) noexcept {
    if constexpr (requires { { sampler.PopSceneCommand() } -> std::convertible_to<int>; }) {
        return sampler.PopSceneCommand();
    } else {
        return -1;
    }
}

template <typename Q>
double LaunchRequestedScene(Q& sequencer, int scene) noexcept {
    if constexpr (requires { { sequencer.LaunchRequestedScene(scene) } -> std::convertible_to<double>; }) {
        return sequencer.LaunchRequestedScene(scene);
    } else {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

}  // namespace zelk::block_calls
