// 36 voices (six per slot) at 48 kHz with both filters engaged and
// modulated (a lane sweeps the high-pass, the LFO and velocity move the
// low-pass); "realtime_x" is seconds of audio per second of CPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "document/engine_param_block.h"
#include "document/preset_record.h"
#include "engine/sampler/sampler.h"

namespace {

constexpr double kRate = 48000.0;

zelk::PresetRecord BenchPreset() {
    zelk::PresetRecord p;
    for (int s = 0; s < zelk::kPresetSlotCount; ++s) {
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

void RenderVoices(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    zelk::Sampler sampler;
    sampler.SetMaxBlockLength(frames);
    sampler.Prepare(kRate);
    sampler.TransportCell().store(1);
    std::vector<float> sample(96000);
    for (int i = 0; i < 96000; ++i) sample[i] = 0.5f * std::sin(i * 0.031f) + 0.2f * std::sin(i * 0.173f);
    for (int s = 0; s < zelk::kSamplerSlotCount; ++s) sampler.PublishSlotSample(s, sample.data(), 96000, kRate);
    const zelk::EngineParamBlock block = zelk::BuildEngineParamBlock(BenchPreset());
    sampler.PublishParamBlock(block.data(), zelk::kEngineParamBlockSize);
    sampler.BeginRender(0);
    for (int s = 0; s < zelk::kSamplerSlotCount; ++s)
        for (int n = 0; n < zelk::kVoicesPerSlot; ++n) sampler.NoteOn(s, 48 + 5 * n, 40 + 15 * n);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    int blockCount = 0;
    for (auto _ : state) {
        // A controller lane moves the high-pass every block (target 4).
        const int sweep = blockCount++ % 21 - 10;
        for (int c = 0; c < zelk::kSamplerSlotCount; ++c) sampler.SetModulation(c, 4, sweep);
        sampler.BeginRender(frames);
        for (int s = 0; s < zelk::kSamplerSlotCount; ++s) sampler.RenderSlot(s, left.data(), right.data(), frames);
        benchmark::DoNotOptimize(left.data());
        benchmark::ClobberMemory();
    }
    int active = 0;
    for (int s = 0; s < zelk::kSamplerSlotCount; ++s)
        for (int v = 0; v < zelk::kVoicesPerSlot; ++v) active += sampler.Voice(s, v).Active() ? 1 : 0;
    state.counters["voices"] = active;
    state.counters["realtime_x"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * frames / kRate, benchmark::Counter::kIsRate);
}

BENCHMARK(RenderVoices)->Arg(64)->Arg(512);

}  // namespace
