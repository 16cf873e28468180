// Recording into a slot: the editor's settings and commands, the take
// growing inside each render, and the finished take installed as the
// slot's sample and offered to the editor.
#include <algorithm>
#include <cstring>

#include "engine/sampler/sampler.h"

namespace zelk {

namespace {

constexpr float kTakeScale = 1.0f / 32768.0f;

bool IsSlot(int s) noexcept { return static_cast<unsigned>(s) < static_cast<unsigned>(kSlotCount); }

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

void Sampler::RecordBlock(const float* input, float gain, int frames) noexcept {
    if (recorder_.Active() && recorder_.RecordBlock(input, gain, frames, sampleRate_)) FinishRecording();
}

// Main thread: storage for one more whole take, unless both sets wait.
void Sampler::ProvideTakeStorage() {
    for (auto& m : takeBufferStorage_) {
        if (m.HasPending()) continue;
        auto buffer = std::make_unique<SampleBuffer>();
        buffer->samples.reserve(kMaxRecordingFrames);
        m.Publish(std::move(buffer));
        break;
    }
    for (auto& m : takeStorage_) {
        if (m.HasPending()) continue;
        auto take = std::make_unique<RecordedTake>();
        take->samples.reserve(kMaxRecordingFrames);
        m.Publish(std::move(take));
        break;
    }
}

namespace {

template <typename T, std::size_t N>
std::unique_ptr<T> TakeStorage(std::array<Mailbox<T>, N>& sets) noexcept {
    for (auto& m : sets)
        if (std::unique_ptr<T> p = m.Take()) return p;
    return nullptr;
}

}  // namespace

// The take fills storage handed over by the main thread; without it the
// take is dropped and the slot keeps its sample.
void Sampler::FinishRecording() noexcept {
    if (!recorder_.Active()) return;
    const int slot = recorder_.Stop();
    if (!IsSlot(slot)) {
        recorder_.Clear();
        return;
    }
    const std::span<const std::int16_t> samples = recorder_.Samples();
    if (samples.empty()) return;
    std::unique_ptr<SampleBuffer> buffer = TakeStorage(takeBufferStorage_);
    std::unique_ptr<RecordedTake> take = TakeStorage(takeStorage_);
    const std::size_t n = samples.size();
    if (!buffer || !take || buffer->samples.capacity() < n || take->samples.capacity() < n) {
        takeBufferStorage_[0].Park(buffer);
        takeStorage_[0].Park(take);
        recorder_.Clear();
        return;
    }
    buffer->sampleRate = kRecordingRate;
    buffer->samples.resize(n);  // within the reserved storage
    std::transform(samples.begin(), samples.end(), buffer->samples.begin(),
                   [](std::int16_t v) { return static_cast<float>(v) * kTakeScale; });
    take->slot = slot;
    take->samples.assign(samples.begin(), samples.end());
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
