// 36 voices (six per slot) at 48 kHz with both filters engaged and
// modulated (a lane sweeps the high-pass, the LFO and velocity move the
// low-pass); "realtime_x" is seconds of audio per second of CPU. The voice
// stage alone, then whole renders into six busses with the input
// monitored and recorded.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/engine_param_block.h"
#include "document/preset_record.h"
#include "engine/sampler/sampler.h"
#include "engine/sampler/voice_bank.h"

namespace {

constexpr double kRate = 48000.0;

// The figures are the voice bank's: its lanes, AVX2 where the processor has it.
const bool kLanes = [] {
    zelk::SetDefaultVoicePath(zelk::BestVoicePath());
    return true;
}();

zelk::PresetRecord BenchPreset() {
    zelk::PresetRecord p;
    for (int s = 0; s < zelk::kSlotCount; ++s) {
        zelk::SlotRecord& r = p.slots[s];
        r.channel = s + 1;
        r.sample_length_smpl = r.sample_end_smpl = 96000;
        r.loop_mode = 1;
        r.sample_loop_pm = 200;
        r.loop_crossfade_perc = 10;
        r.filter_hpf = 25;
        r.filter_hpf_reso = 30;
        r.filter_lpf = 55;
        r.filter_lpf_reso = 40;
        r.filter_vel_to_lpf = 30;
        r.filter_gain = 10;
        r.lfo_target = 1;  // the low-pass follows the LFO
        r.lfo_depth = 40;
        r.lfo_rate = 60;
        r.lfo_phase_mode = s % 2;  // free-running and per-voice LFOs alike
        r.output_spread = 20;
    }
    return p;
}

// Six slots with voices held notes, dealt out over the slots in turn.
void PrepareVoices(zelk::Sampler& sampler, int frames, int voices = zelk::kSamplerVoiceCount) {
    sampler.SetMaxBlockLength(frames);
    sampler.Prepare(kRate);
    sampler.TransportCell().store(1);
    std::vector<float> sample(96000);
    for (int i = 0; i < 96000; ++i) sample[i] = 0.5f * std::sin(i * 0.031f) + 0.2f * std::sin(i * 0.173f);
    for (int s = 0; s < zelk::kSlotCount; ++s) sampler.PublishSlotSample(s, sample.data(), 96000, kRate);
    const zelk::EngineParamBlock block = zelk::BuildEngineParamBlock(BenchPreset());
    sampler.PublishParamBlock(block.data(), zelk::kEngineParamBlockSize);
    sampler.BeginRender(0);
    for (int k = 0; k < voices; ++k) {
        const int n = k / zelk::kSlotCount;
        sampler.NoteOn(k % zelk::kSlotCount, 48 + 5 * n, 40 + 15 * n);
    }
}

void Report(benchmark::State& state, const zelk::Sampler& sampler, int frames) {
    int active = 0;
    for (int s = 0; s < zelk::kSlotCount; ++s)
        for (int v = 0; v < zelk::kVoicesPerSlot; ++v) active += sampler.Voice(s, v).Active() ? 1 : 0;
    state.counters["voices"] = active;
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames / kRate, benchmark::Counter::kIsRate);
    // Nanoseconds of CPU per voice and output sample.
    state.counters["ns_per_voice_sample"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames * std::max(active, 1) * 1e-9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RenderVoices(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    zelk::Sampler sampler;
    PrepareVoices(sampler, frames);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    int blockCount = 0;
    for (auto _ : state) {
        // A controller lane moves the high-pass every block (target 4).
        const int sweep = blockCount++ % 21 - 10;
        for (int c = 0; c < zelk::kSlotCount; ++c) sampler.SetModulation(c, 4, sweep);
        sampler.BeginRender(frames);
        for (int s = 0; s < zelk::kSlotCount; ++s) sampler.RenderSlot(s, left.data(), right.data(), frames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    Report(state, sampler, frames);
}

// Slot s on bus s % 3, the input monitored and a take growing.
void RenderBlocks(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    zelk::Sampler sampler;
    PrepareVoices(sampler, frames, static_cast<int>(state.range(1)));
    zelk::PresetRecord preset = BenchPreset();
    for (int s = 0; s < zelk::kSlotCount; ++s) preset.slots[s].output = s % 3;
    const zelk::EngineParamBlock block = zelk::BuildEngineParamBlock(preset);
    sampler.PublishParamBlock(block.data(), zelk::kEngineParamBlockSize);
    sampler.SetRecordingInput(1, 50, 20);
    std::vector<float> input(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) input[i] = 0.1f * std::sin(i * 0.2f);
    std::vector<std::vector<float>> channels(zelk::kSamplerOutputChannels, std::vector<float>(input.size()));
    float* pointers[zelk::kSamplerOutputChannels];
    for (int i = 0; i < zelk::kSamplerOutputChannels; ++i) pointers[i] = channels[i].data();
    sampler.PushRecordCommand(0, true);
    for (auto _ : state) {
        sampler.Render(input.data(), pointers, zelk::kSamplerOutputChannels, frames);
        benchmark::DoNotOptimize(pointers[0]);
        benchmark::ClobberMemory();
    }
    Report(state, sampler, frames);
}

BENCHMARK(RenderVoices)->Arg(64)->Arg(512);
// Block size, voice count; 20 s of audio a run, so the take stays short of
// its 30 s limit (a finished take replaces slot 0's sample and its voices).
BENCHMARK(RenderBlocks)->ArgsProduct({{64}, {1, 6, 12, 36}})->Iterations(20 * 48000 / 64);
BENCHMARK(RenderBlocks)->ArgsProduct({{512}, {1, 6, 12, 36}})->Iterations(20 * 48000 / 512);

}  // namespace
