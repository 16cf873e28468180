// A prepared Sampler rendered whole (hand-overs, busses, input, recorder)
// into six stereo busses, with an input channel.
#pragma once

#include <array>
#include <vector>

#include "tests/sampler/sampler_fixture.h"

namespace zelk::test {

// The sampler writes through pointers into vectors owned here, so the vectors must keep their
// size, and a copied harness would still point at the first one's memory. Renders have to stay
// within kMaxFrames.
class RenderHarness {
public:
    static constexpr int kMaxFrames = 4096;

    explicit RenderHarness(double rate = kTestRate) {
        sampler.SetMaxBlockLength(kMaxFrames);
        sampler.Prepare(rate);
        sampler.TransportCell().store(1);
        // Outputs start at 0.25, not silence, so frames a render leaves alone can be told from
        // zeros it writes.
        for (auto& c : channels) c.assign(kMaxFrames, 0.25f);
        input.assign(kMaxFrames, 0.0f);
        // Addresses are taken after assign, which allocates the storage.
        for (int i = 0; i < kSamplerOutputChannels; ++i) pointers[i] = channels[i].data();
    }

    // A published sample waits until a render takes it, so a render of zero frames follows at once
    // and no audio time passes.
    void Load(int slot, const std::vector<float>& samples, double rate = kTestRate) {
        sampler.PublishSlotSample(slot, samples.data(), static_cast<int>(samples.size()), rate);
        Render(0);
    }
    void Apply(const PresetRecord& p) {
        const EngineParamBlock b = BuildEngineParamBlock(p);
        sampler.PublishParamBlock(b.data(), kEngineParamBlockSize);
        Render(0);
    }
    // A render of the whole block into the first count channel pointers.
    void Render(int frames, int count = kSamplerOutputChannels, bool withInput = true) {
        sampler.Render(withInput ? input.data() : nullptr, pointers.data(), count, frames);
    }
    void RenderRange(int offset, int frames) {
        sampler.RenderRange(input.data(), pointers.data(), kSamplerOutputChannels, offset, frames);
    }
    void NoteOn(int channel, int note, int velocity7 = 127) {
        sampler.HandleMidi(NoteOnMessage(channel, note, velocity7), true);
    }
    // Bus 1, channel 1 is channels[3].
    float Out(int bus, int channel, int frame) const { return channels[2 * bus + channel][frame]; }

    Sampler sampler;
    std::array<std::vector<float>, kSamplerOutputChannels> channels;
    std::array<float*, kSamplerOutputChannels> pointers{};
    std::vector<float> input;
};

}  // namespace zelk::test
