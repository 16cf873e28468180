// Saving and restoring a full instrument: six slots each holding a
// 30-second sample at 32 kHz and a sequencer of six tracks with eight
// patterns each. getState asks the editor's document holder for the
// document and writes the chunk; setState reads the stream 4096 bytes at a
// time, restores the chunk and pushes the stored document into the engine
// through its hooks. "document_bytes" is the size of the state document.
// BM_GetStateWithHostValues saves after host automation of every slot.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "document/wav16.h"
#include "engine/engine.h"
#include "engine/sequencer/snapshot_codec.h"
#include "plugin/state_chunk.h"
#include "public.sdk/source/common/memorystream.h"
#include "ui/editor/document_holder.h"

namespace {

constexpr int kSampleRate = 32000;
constexpr int kSampleSeconds = 30;
constexpr int kTracks = 6;
constexpr int kPatterns = 8;

zelk::SequencerDocument FullSequencer() {
    zelk::SequencerDocument document;
    for (int t = 0; t < kTracks; ++t) {
        zelk::SequencerTrack track;
        track.name = "Track " + std::to_string(t + 1);
        for (int p = 0; p < kPatterns; ++p) {
            zelk::SequencerPattern pattern;
            for (int lane = 0; lane < zelk::kLaneCount; ++lane) {
                pattern.lanes[static_cast<size_t>(lane)] = zelk::MakeDefaultLane(lane);
            }
            auto& gate = pattern.lanes[zelk::kLaneGate].steps;
            for (size_t s = 0; s < gate.size(); s += 2) gate[s] = 1;
            track.patterns.push_back(pattern);
        }
        document.tracks.push_back(track);
    }
    return document;
}

void FillHolder(zelk::DocumentHolder& holder) {
    std::mt19937 random(1);
    for (int slot = 0; slot < zelk::kSlotCount; ++slot) {
        std::vector<std::int16_t> samples(static_cast<size_t>(kSampleRate) * kSampleSeconds);
        for (std::int16_t& s : samples) s = static_cast<std::int16_t>(random() & 0xFFF0);  // 12-bit, as recorded
        zelk::SlotRecord& record = holder.samplerDocument.slots[static_cast<size_t>(slot)];
        record.sample_data = zelk::EncodeWav16Mono(samples, kSampleRate);
        record.sample_length_smpl = record.sample_end_smpl = static_cast<std::int32_t>(samples.size());
    }
    holder.sequencerDocument = FullSequencer();
    holder.sequencerAttached = true;
}

struct Instrument {
    std::unique_ptr<zelk::Engine> engine = std::make_unique<zelk::Engine>();
    zelk::DocumentHolder holder{*engine};
    Instrument() {
        holder.Open();
        FillHolder(holder);
        const std::vector<std::int32_t> snapshot = zelk::EncodeSequencerSnapshot(zelk::SequencerImage{});
        engine->GetSequencer().SetSnapshot(snapshot.data(), snapshot.size());
    }
};

void BM_GetState(benchmark::State& state) {
    Instrument instrument;
    std::vector<std::uint8_t> chunk;
    for (auto _ : state) {
        chunk.clear();
        zelk::WriteStateChunk(*instrument.engine, chunk);
        benchmark::DoNotOptimize(chunk.data());
    }
    state.counters["document_bytes"] = static_cast<double>(instrument.holder.HeldDocumentText().size());
    state.counters["chunk_bytes"] = static_cast<double>(chunk.size());
}
BENCHMARK(BM_GetState)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same after the host moved one parameter of every slot: the saved
// document is patched with the values the sampler plays.
void BM_GetStateWithHostValues(benchmark::State& state) {
    Instrument instrument;
    for (int slot = 0; slot < zelk::kSlotCount; ++slot)
        instrument.engine->GetSampler().SetSlotParamFromAudio(slot, static_cast<int>(zelk::SlotParam::kLevel), 40);
    std::vector<std::uint8_t> chunk;
    for (auto _ : state) {
        chunk.clear();
        zelk::WriteStateChunk(*instrument.engine, chunk);
        benchmark::DoNotOptimize(chunk.data());
    }
    state.counters["chunk_bytes"] = static_cast<double>(chunk.size());
    const std::string text(chunk.begin(), chunk.end());
    int patched = 0;
    for (std::size_t at = text.find("\"output_level\": 40,"); at != std::string::npos;
         at = text.find("\"output_level\": 40,", at + 1))
        ++patched;
    state.counters["patched_slots"] = patched;
}
BENCHMARK(BM_GetStateWithHostValues)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_SetState(benchmark::State& state) {
    Instrument source;
    std::vector<std::uint8_t> chunk;
    zelk::WriteStateChunk(*source.engine, chunk);
    auto target = std::make_unique<zelk::Engine>();
    for (auto _ : state) {
        Steinberg::MemoryStream stream(chunk.data(), static_cast<Steinberg::TSize>(chunk.size()));
        const std::vector<std::uint8_t> bytes = zelk::ReadWholeStream(stream);
        zelk::RestoreStateChunk(*target, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    state.counters["document_bytes"] = static_cast<double>(target->Documents().GetDocumentSize());
}
BENCHMARK(BM_SetState)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
