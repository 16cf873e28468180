// An Engine driven block by block in process, with the host-side event
// list, parameter changes, transport and six stereo output busses.
#pragma once

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "plugin/process_block_adapter.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tests/host/host_events.h"

namespace zelk::test {

// Drives an Engine without a host: the constructor prepares it at 48 kHz and points the bus
// structs at buffers the object owns, and Run wraps them in a ProcessData, translates that through
// the adapter and calls Process. Tests fill the events and changes before Run, which clears both
// afterwards, so they reach one block. Play writes just the transport context, which then applies
// to later runs as it stands: Run does not advance it by the frames rendered. The bus structs
// point into member arrays, so the object must stay where it was built.
class EngineBlock {
public:
    static constexpr int kMaxFrames = 1024;

    EngineBlock() : engine(std::make_unique<Engine>()) {
        engine->SetSampleRate(48000.0, kMaxFrames);
        engine->SetActive(true);
        for (int b = 0; b < 6; ++b) {
            // The non-zero fill tells samples the engine leaves unwritten apart from silence.
            for (int c = 0; c < 2; ++c) outputs[b][c].assign(kMaxFrames, 0.25f);
            outputPointers[b][0] = outputs[b][0].data();
            outputPointers[b][1] = outputs[b][1].data();
            outputBusses[b].numChannels = 2;
            outputBusses[b].channelBuffers32 = outputPointers[b];
            // Bits 0 and 1 mark both channels silent beforehand, so a test can see whether a block
            // clears them.
            outputBusses[b].silenceFlags = 3;
        }
        input.assign(kMaxFrames, 0.0f);
        // Both input channels read one buffer, so filling it feeds left and right alike.
        inputPointers[0] = inputPointers[1] = input.data();
        inputBus.numChannels = 2;
        inputBus.channelBuffers32 = inputPointers;
    }

    // Musical transport: playing at 120 bpm from the given quarter note.
    void Play(double projectTimeMusic) {
        context.state = Steinberg::Vst::ProcessContext::kPlaying |
                        Steinberg::Vst::ProcessContext::kProjectTimeMusicValid |
                        Steinberg::Vst::ProcessContext::kTempoValid;
        context.tempo = 120.0;
        context.sampleRate = 48000.0;
        context.projectTimeMusic = projectTimeMusic;
    }

    // The buffers hold kMaxFrames samples, so frames must not exceed 1024.
    void Run(int frames, bool withOutputs = true) {
        Steinberg::Vst::ProcessData data{};
        data.numSamples = frames;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numOutputs = withOutputs ? 6 : 0;
        data.outputs = withOutputs ? outputBusses : nullptr;
        data.numInputs = 1;
        data.inputs = &inputBus;
        data.inputEvents = &events;
        data.inputParameterChanges = &changes;
        data.processContext = &context;
        engine->Process(adapter.Translate(data));
        events.Clear();
        changes.Clear();
    }

    std::unique_ptr<Engine> engine;
    ProcessBlockAdapter adapter;
    EventList events;
    ParameterChanges changes;
    Steinberg::Vst::ProcessContext context{};
    std::vector<float> outputs[6][2];
    float* outputPointers[6][2] = {};
    Steinberg::Vst::AudioBusBuffers outputBusses[6] = {};
    std::vector<float> input;
    float* inputPointers[2] = {};
    Steinberg::Vst::AudioBusBuffers inputBus{};
};

}  // namespace zelk::test
