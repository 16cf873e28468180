// Recording into a slot: the editor's settings and commands, the take
// growing inside each render, and the finished take installed as the
// slot's sample and offered to the editor.
#include <algorithm>
#include <cstring>

#include "engine/sampler/sampler.h"

namespace zelk {

namespace {

constexpr float kTakeScale = 1.0f / 32768.0f;

bool IsSlot(int s) noexcept { return static_cast<unsigned>(s) < static_cast<unsigned>(kSamplerSlotCount); }

}  // namespace

void Sampler::SetRecordingInput(int mode, int inputLevel, int monitorLevel) noexcept {
    const std::int32_t m = PlainRecordMode(mode);
    recordSettings_.mode.store(m, std::memory_order_relaxed);
    if (m == kRecordOff) recordSettings_.meterDb.store(kMeterFloorDb, std::memory_order_relaxed);
    recordSettings_.inputGain.store(InputGainFromLevel(inputLevel), std::memory_order_relaxed);
    recordSettings_.monitorLevel.store(static_cast<float>(std::clamp(monitorLevel, 0, 100)) * 0.01f,
                                       std::memory_order_relaxed);
}

int Sampler::TakeRecording() noexcept {
    const RecordedTake* take = takes_.Claim();
    return take ? take->slot : -1;
}

int Sampler::RecordingLength() const noexcept {
    const RecordedTake* take = takes_.Claimed();
    return take ? static_cast<int>(take->samples.size()) : 0;
}

int Sampler::CopyRecording(std::int16_t* destination, int maximum) const noexcept {
    const RecordedTake* take = takes_.Claimed();
    if (destination == nullptr || maximum <= 0 || take == nullptr) return 0;
    const int n = std::min(static_cast<int>(take->samples.size()), maximum);
    std::memcpy(destination, take->samples.data(), sizeof(std::int16_t) * static_cast<std::size_t>(n));
    return n;
}

void Sampler::DrainRecordCommands() noexcept {
    RecordCommand command;
    while (recordCommands_.Pop(command)) {
        if (command.start != 0) {
            if (recordSettings_.mode.load(std::memory_order_relaxed) == kRecordOff || !IsSlot(command.slot)) continue;
            StartRecording(command.slot);
        } else if (recorder_.Active() && command.slot == recorder_.Target()) {
            FinishRecording();
        }
    }
}

void Sampler::StartRecording(int slot) noexcept {
    if (recorder_.Active()) FinishRecording();
    recorder_.Start(slot);
}

void Sampler::RecordInput(float x) noexcept {
    if (recorder_.Active() && recorder_.Record(x, sampleRate_)) FinishRecording();
}

// The only allocations of a render: the new sample and the offered take.
void Sampler::FinishRecording() noexcept {
    if (!recorder_.Active()) return;
    const int slot = recorder_.Stop();
    if (!IsSlot(slot)) {
        recorder_.Clear();
        return;
    }
    const std::vector<std::int16_t>& samples = recorder_.Samples();
    if (samples.empty()) return;
    auto buffer = std::make_unique<SampleBuffer>();
    buffer->sampleRate = kRecordingRate;
    buffer->samples.resize(samples.size());
    std::transform(samples.begin(), samples.end(), buffer->samples.begin(),
                   [](std::int16_t v) { return static_cast<float>(v) * kTakeScale; });
    auto take = std::make_unique<RecordedTake>();
    take->slot = slot;
    take->samples = samples;
    // The recorder keeps its storage for the next take.
    recorder_.Clear();
    InstallSample(slot, std::move(buffer));
    takes_.Offer(std::move(take));
}

// Activation and deactivation: the take is dropped, not installed.
void Sampler::StopRecorderWithoutTake() noexcept {
    recorder_.Stop();
    recorder_.Clear();
}

}  // namespace zelk
