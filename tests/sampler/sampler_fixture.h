// A Sampler driven through its own entry points with short generated samples.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "document/engine_param_block.h"
#include "document/preset_record.h"
#include "engine/event_list.h"
#include "engine/sampler/sampler.h"

namespace zelk::test {

inline constexpr double kTestRate = 48000.0;

// A constant sample reads the same at every position and speed, so its output shows gain alone.
inline std::vector<float> Dc(int n, float value) { return std::vector<float>(static_cast<std::size_t>(n), value); }
// Each sample's value is its index, so the output shows which position was read. Floats hold these
// whole numbers exactly up to 2^24.
inline std::vector<float> Ramp(int n) {
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) s[i] = static_cast<float>(i);
    return s;
}

// A preset as the reader gives it: slot i on channel i + 1 with key 60 + i.
inline PresetRecord TestPreset() {
    PresetRecord p;
    for (int s = 0; s < kSlotCount; ++s) {
        p.slots[s].channel = DefaultSlotChannel(s);
        p.slots[s].key = DefaultSlotKey(s);
    }
    return p;
}

// Velocity 0..127 is stretched to 16 bits: 127 gives 65535 and 1 gives 516. A velocity of 0 stays
// 0, which the sampler takes as a note off.
inline MidiVoiceMessage NoteOnMessage(int channel, int note, int velocity7) {
    MidiVoiceMessage m;
    m.channel = static_cast<std::uint8_t>(channel);
    m.status = 9;
    m.note = static_cast<std::uint8_t>(note);
    m.velocity = static_cast<std::uint16_t>(std::lround(velocity7 / 127.0 * 65535.0));
    return m;
}
inline MidiVoiceMessage NoteOffMessage(int channel, int note) {
    MidiVoiceMessage m;
    m.channel = static_cast<std::uint8_t>(channel);
    m.status = 8;
    m.note = static_cast<std::uint8_t>(note);
    return m;
}
inline MidiVoiceMessage ControlMessage(int channel, int controller, int value7) {
    MidiVoiceMessage m;
    m.channel = static_cast<std::uint8_t>(channel);
    m.status = 11;
    m.controller = static_cast<std::uint32_t>(controller);
    // The seven bits go to the top of the 32-bit value: 64 becomes 0x80000000. The cast comes
    // before the shift, since 64 << 25 does not fit a signed 32-bit int.
    m.controllerValue = static_cast<std::uint32_t>(value7) << 25;
    return m;
}
// Bend is unsigned with its centre at 0x80000000; 0xC0000000 is half way up and 0x40000000 half
// way down.
inline MidiVoiceMessage BendMessage(int channel, std::uint32_t bend) {
    MidiVoiceMessage m;
    m.channel = static_cast<std::uint8_t>(channel);
    m.status = 14;
    m.pitchBend = bend;
    return m;
}

struct SlotOutput {
    std::vector<float> left, right;
};

// Works below the bus stage: settings and samples are published, BeginRender takes them, and
// RenderSlot then renders one slot at a time.
class SamplerHarness {
public:
    explicit SamplerHarness(double rate = kTestRate) { sampler.Prepare(rate); }

    void Load(int slot, const std::vector<float>& samples, double rate = kTestRate) {
        sampler.PublishSlotSample(slot, samples.data(), static_cast<int>(samples.size()), rate);
        // Zero frames: the hand-over is taken and the sample counter stays where it is.
        sampler.BeginRender(0);
    }
    void Apply(const PresetRecord& p) {
        const EngineParamBlock b = BuildEngineParamBlock(p);
        sampler.PublishParamBlock(b.data(), kEngineParamBlockSize);
        sampler.BeginRender(0);
    }
    void MapControllers(const MidiMappings& m) {
        sampler.PublishMidiMappings(m.data(), kSlotParamCount);
        sampler.BeginRender(0);
    }
    // One render of every slot into its own pair, as the later bus stage will.
    std::array<SlotOutput, 6>& Render(int frames) {
        sampler.BeginRender(frames);
        for (int s = 0; s < 6; ++s) {
            out[s].left.assign(static_cast<std::size_t>(frames), 0.0f);
            out[s].right.assign(static_cast<std::size_t>(frames), 0.0f);
            sampler.RenderSlot(s, out[s].left.data(), out[s].right.data(), frames);
        }
        // The reference is to the member, so the next Render overwrites what a caller still holds
        // from this one.
        return out;
    }
    // Advances the sample counter without sound.
    void Wait(double seconds) { sampler.BeginRender(static_cast<int>(seconds * kTestRate)); }
    // Pops until the queue answers with its empty marker, so a second call straight after returns
    // nothing.
    std::vector<std::uint32_t> DrainChanges() {
        std::vector<std::uint32_t> words;
        for (std::uint32_t w = sampler.PopParameterChange(); w != kNoParameterChange; w = sampler.PopParameterChange())
            words.push_back(w);
        return words;
    }
    // A released voice still counts until its envelope has run out.
    int ActiveVoices(int slot) const {
        int n = 0;
        for (int v = 0; v < 6; ++v) n += sampler.Voice(slot, v).Active() ? 1 : 0;
        return n;
    }

    Sampler sampler;
    std::array<SlotOutput, 6> out;
};

}  // namespace zelk::test
