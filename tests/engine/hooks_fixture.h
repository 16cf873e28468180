// An Engine reached only through its EngineHooks table, run block by block
// at 120 quarter notes per minute, 48 kHz and 480-sample blocks (0.02 beats).
#pragma once

#include <memory>
#include <vector>

#include "engine/control/engine_hooks.h"
#include "engine/engine.h"
#include "engine/sequencer/snapshot_codec.h"
#include "plugin/process_block_adapter.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tests/sequencer/sequencer_harness.h"

namespace zelk::test {

class HookedEngine {
public:
    static constexpr int kFrames = 480;
    static constexpr double kBeatsPerBlock = 0.02;

    HookedEngine() : engine(std::make_unique<Engine>()), hooks(MakeEngineHooks(engine.get())) {
        engine->SetSampleRate(48000.0, kFrames);
        engine->SetActive(true);
        left.assign(kFrames, 0.0f);
        right.assign(kFrames, 0.0f);
        pointers[0] = left.data();
        pointers[1] = right.data();
        bus.numChannels = 2;
        bus.channelBuffers32 = pointers;
    }

    // One block at the current position, its sequencer events recorded,
    // then the position moves on.
    void Block(bool playing = true) {
        Process(playing);
        for (const EngineEvent& e : engine->BlockEvents())
            if (e.fromSequencer) played.push_back({position, e});
        Advance(playing);
    }
    // The same without recording: nothing allocates outside the engine.
    void QuietBlock(bool playing = true) {
        Process(playing);
        Advance(playing);
    }
    // Counted in blocks, so positions carry no accumulated rounding.
    void Advance(bool playing) {
        if (playing) position = static_cast<double>(++blocks) * kBeatsPerBlock;
    }
    void Process(bool playing) {
        using Steinberg::Vst::ProcessContext;
        context.state =
            playing ? (ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid)
                    : 0;
        context.tempo = 120.0;
        context.sampleRate = 48000.0;
        context.projectTimeMusic = position;
        Steinberg::Vst::ProcessData data{};
        data.numSamples = kFrames;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numOutputs = 1;
        data.outputs = &bus;
        data.processContext = &context;
        engine->Process(adapter.Translate(data));
    }
    // Blocks until the position reaches `beat`.
    void PlayUntil(double beat) {
        while (position < beat - 1e-6) Block();
    }

    struct Played {
        double blockBeat;
        EngineEvent event;
    };
    std::vector<int> NoteOnsBetween(double from, double to) const {
        std::vector<int> out;
        for (const Played& p : played)
            if (p.event.type == EngineEventType::kNoteOn && p.blockBeat >= from - 1e-6 && p.blockBeat < to - 1e-6)
                out.push_back(p.event.data1);
        return out;
    }
    int NoteOffsInLastBlockAtStart() const {
        int n = 0;
        for (const EngineEvent& e : engine->BlockEvents())
            n += e.fromSequencer && e.type == EngineEventType::kNoteOff && e.offset == 0;
        return n;
    }

    std::unique_ptr<Engine> engine;
    ProcessBlockAdapter adapter;
    EngineHooks hooks;
    Steinberg::Vst::ProcessContext context{};
    std::vector<float> left, right;
    float* pointers[2] = {};
    Steinberg::Vst::AudioBusBuffers bus{};
    double position = 0.0;
    std::int64_t blocks = 0;
    std::vector<Played> played;
};

// Quarter-note steps of notes 60 + step + transpose on `tracks` tracks (one
// MIDI channel each); tie 1 holds each note into the next step.
inline std::vector<std::int32_t> QuarterSnapshot(int transpose, int tie = 0, int tracks = 1) {
    auto image = NewChromaticImage(4, 16, tie);
    image->trackCount = tracks;
    image->tracks[0].transpose = transpose;
    for (int t = 1; t < tracks; ++t) {
        image->tracks[t] = image->tracks[0];
        image->tracks[t].channel = static_cast<std::uint8_t>(t);
    }
    return EncodeSequencerSnapshot(*image);
}

}  // namespace zelk::test
