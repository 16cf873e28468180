// How block processing reaches the sampler and the sequencer. Each call
// uses the member named beside it when that part offers it; until then
// the block goes on without it (outputs silenced, nothing launched), so the
// engine builds and runs while those parts grow.
//
//   Sampler::RenderRange(const float* input, float** outputs, int count, int offset, int frames)
//   Sampler::HandleMidi(const MidiVoiceMessage&, bool fromHost)
//   Sampler::SetModulation(int channel, int target, int amount)
//   Sampler::SetSlotParamFromAudio(int slot, int param, int value)
//   Sampler::PopSceneCommand() -> int                    (a MIDI-learned scene request, -1 when none)
//   Sequencer::LaunchRequestedScene(int scene) -> double (the launch beat, NaN when none)
#pragma once

#include <cmath>
#include <concepts>
#include <cstring>
#include <limits>

#include "engine/event_list.h"

namespace zelk::block_calls {

template <typename S>
void Render(S& sampler, const float* input, float** outputs, int count, int offset, int frames) noexcept {
    if constexpr (requires { sampler.RenderRange(input, outputs, count, offset, frames); }) {
        sampler.RenderRange(input, outputs, count, offset, frames);
    } else {
        for (int i = 0; i < count; ++i)
            if (outputs[i]) std::memset(outputs[i] + offset, 0, sizeof(float) * static_cast<std::size_t>(frames));
    }
}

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
