// One host block through the plug-in's reading of the processing data and
// the engine's event intake: 64 notes, automation of 24 slot parameters
// and 64 controller points over six busses at 48 kHz, no samples loaded, so
// the figure is the block handling rather than the voices.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "document/records/slot_params.h"
#include "engine/engine.h"
#include "plugin/process_block_adapter.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "tests/host/host_events.h"

namespace {

constexpr int kFrames = 512;

// The engine, adapter and output buffers are set up once and live through all passes, while the
// event and change lists are refilled inside the timed loop, so filling them is part of the
// figure.
void EngineBlock(benchmark::State& state) {
    using namespace Steinberg::Vst;
    auto engine = std::make_unique<zelk::Engine>();
    engine->SetSampleRate(48000.0, kFrames);
    engine->SetActive(true);
    zelk::ProcessBlockAdapter adapter;
    std::vector<float> buffers[6][2];
    float* pointers[6][2] = {};
    AudioBusBuffers busses[6] = {};
    for (int b = 0; b < 6; ++b) {
        for (int c = 0; c < 2; ++c) {
            buffers[b][c].assign(kFrames, 0.0f);
            // The busses point into these arrays and vectors, so no vector may be resized once its
            // data pointer is taken.
            pointers[b][c] = buffers[b][c].data();
        }
        busses[b].numChannels = 2;
        busses[b].channelBuffers32 = pointers[b];
    }
    ProcessContext context{};
    context.state = ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid;
    context.tempo = 120.0;
    context.sampleRate = 48000.0;
    zelk::test::EventList events;
    zelk::test::ParameterChanges changes;
    int block = 0;
    for (auto _ : state) {
        events.Clear();
        changes.Clear();
        // Each even i starts a note that the next i ends seven frames later: i = 2 starts pitch 38
        // on channel 2 at frame 14, and i = 3 ends it at frame 21. The last offset is 441, inside
        // the block.
        for (int i = 0; i < 64; ++i) {
            if (i % 2 == 0)
                events.AddNoteOn((i * 7) % kFrames, i % 16, 36 + i, 0.8f);
            else
                events.AddNoteOff((i * 7) % kFrames, (i - 1) % 16, 35 + i);
        }
        // The values move with the block number, so successive blocks differ: block 99 with p = 3
        // gives 102 % 100, or 0.02.
        for (int p = 0; p < 24; ++p) changes.Add(zelk::SlotParamId(p % 6, p % 18), 0, ((block + p) % 100) / 100.0);
        // Each of the 16 channels gets four points at rising offsets; channel 1 has frames 8, 136,
        // 264 and 392.
        for (int i = 0; i < 64; ++i)
            changes.Add(zelk::MidiProxyParamId(i % 16, 1), (i * 8) % kFrames, (i % 128) / 127.0);
        // Quarter notes at 120 per minute are two a second, so block 1 starts at 512 / 48000 * 2,
        // about 0.0213.
        context.projectTimeMusic = block * kFrames / 48000.0 * 2.0;
        ProcessData data{};
        data.numSamples = kFrames;
        data.symbolicSampleSize = kSample32;
        data.numOutputs = 6;
        data.outputs = busses;
        data.inputEvents = &events;
        data.inputParameterChanges = &changes;
        data.processContext = &context;
        engine->Process(adapter.Translate(data));
        benchmark::DoNotOptimize(buffers[0][0][0]);
        ++block;
    }
    // The rate flag divides the count by the elapsed time; 93.75 blocks a second would be real
    // time at this size.
    state.counters["blocks_per_s"] = benchmark::Counter(static_cast<double>(block), benchmark::Counter::kIsRate);
}
BENCHMARK(EngineBlock);

}  // namespace
