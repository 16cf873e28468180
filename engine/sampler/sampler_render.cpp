// One render of the sampler: the editor's hand-overs in their fixed order,
// the output busses, input monitoring and recording, the six slots into
// their busses, the master gain, the meter and the activity bits.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "engine/sampler/denormals.h"
#include "engine/sampler/sampler.h"

namespace zelk {

namespace {

constexpr float kMeterFall = 0.12f;
constexpr float kMeterSilence = 0.000001f;

struct Busses {
    OutputBus bus[kSamplerOutputBusses];
    int count = 0;
};

// Bus b takes pointers 2b and 2b + 1; a missing right is the left again.
Busses FormBusses(float* const* outputs, int count) noexcept {
    Busses b;
    if (outputs == nullptr || count <= 0) return b;
    const int n = std::min(count, kSamplerOutputChannels);
    b.count = (n + 1) / 2;
    for (int i = 0; i < b.count; ++i) {
        b.bus[i].left = outputs[2 * i];
        float* right = 2 * i + 1 < n ? outputs[2 * i + 1] : nullptr;
        b.bus[i].right = right != nullptr ? right : b.bus[i].left;
    }
    return b;
}

void Clear(float* p, int frames) noexcept {
    if (p != nullptr) std::memset(p, 0, sizeof(float) * static_cast<std::size_t>(frames));
}

void Scale(float* p, float gain, int frames) noexcept {
    for (int j = 0; j < frames; ++j) p[j] *= gain;
}

// The largest |x[j] * gain|, NaN left out, as a running std::max finds it;
// the order does not matter, so eight run side by side. max_ps(v, m) is
// v > m ? v : m, std::max(m, v) as it treats a NaN v.
float PeakOf(const float* x, float gain, int frames) noexcept {
    const __m128 g = _mm_set1_ps(gain), magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 m0 = _mm_setzero_ps(), m1 = _mm_setzero_ps();
    int j = 0;
    for (; j + 8 <= frames; j += 8) {
        m0 = _mm_max_ps(_mm_and_ps(_mm_mul_ps(_mm_loadu_ps(x + j), g), magnitude), m0);
        m1 = _mm_max_ps(_mm_and_ps(_mm_mul_ps(_mm_loadu_ps(x + j + 4), g), magnitude), m1);
    }
    float m[8];
    _mm_storeu_ps(m, m0);
    _mm_storeu_ps(m + 4, m1);
    for (; j < frames; ++j) m[0] = std::max(m[0], std::fabs(x[j] * gain));
    float peak = 0.0f;
    for (const float v : m) peak = std::max(peak, v);
    return peak;
}

}  // namespace

void Sampler::RenderRange(const float* input, float* const* outputs, int count, int offset, int frames) noexcept {
    float* moved[kSamplerOutputChannels] = {};
    const int n = outputs != nullptr ? std::clamp(count, 0, kSamplerOutputChannels) : 0;
    for (int i = 0; i < n; ++i) moved[i] = outputs[i] != nullptr ? outputs[i] + offset : nullptr;
    Render(input != nullptr ? input + offset : nullptr, moved, n, frames);
}

void Sampler::Render(const float* input, float* const* outputs, int count, int frames) noexcept {
    // Over the whole render, so the master gain and every mix stay normal.
    const ScopedFlushDenormals noDenormals;
    const int n = std::max(frames, 0);
    BeginRender(n);
    DrainPadNotes();
    TakeAudition();
    settings_.bypassIndividualOuts = bypassShared_.load(std::memory_order_relaxed);
    DrainRecordCommands();

    const std::int32_t mode = PlainRecordMode(recordSettings_.mode.load(std::memory_order_relaxed));
    const float gain = recordSettings_.inputGain.load(std::memory_order_relaxed);
    const float master = MasterGain();
    const float monitor = mode == kRecordInput ? recordSettings_.monitorLevel.load(std::memory_order_relaxed) : 0.0f;
    const Busses b = FormBusses(outputs, count);
    const OutputBus* main = b.count > 0 && b.bus[0].left != nullptr ? &b.bus[0] : nullptr;

    float peak = 0.0f;
    RenderInputStage(input, b.bus, b.count, mode, gain, monitor, n, peak);
    for (int i = 1; i < b.count; ++i) {
        Clear(b.bus[i].left, n);
        if (b.bus[i].right != b.bus[i].left) Clear(b.bus[i].right, n);
    }
    if (b.count > 0) {
        RenderSlots(b.bus, b.count, n, false);
        if (master != 1.0f && main != nullptr) {
            Scale(main->left, master, n);
            if (main->right != main->left) Scale(main->right, master, n);
        }
    }
    if (mode == kRecordOwnOutput && main != nullptr) RecordOwnOutput(main->left, gain, n, peak);
    UpdateMeter(mode, peak);
    activity_.Publish(SlotActivity());
}

// The master gain's pow only when the setting moved.
float Sampler::MasterGain() noexcept {
    const int db = std::clamp(settings_.master_output_db, -48, 12);
    if (db != masterDb_) {
        masterDb_ = db;
        masterGain_ = static_cast<float>(std::pow(10.0, db * 0.05));
    }
    return masterGain_;
}

// Bus 0 starts with the monitored input or with silence; in input mode the
// meter and the recorder see the input times its gain.
void Sampler::RenderInputStage(const float* input, const OutputBus* busses, int busCount, int mode, float gain,
                               float monitor, int frames, float& peak) noexcept {
    float* left = busCount > 0 ? busses[0].left : nullptr;
    float* right = left != nullptr ? busses[0].right : nullptr;
    if (mode != kRecordInput) {
        Clear(left, frames);
        Clear(right, frames);
        return;
    }
    // Read before bus 0 is written: a host may hand the same buffer as input.
    if (input != nullptr) peak = std::max(peak, PeakOf(input, gain, frames));
    RecordBlock(input, gain, frames);
    if (left == nullptr) return;
    for (int j = 0; j < frames; ++j) {
        const float x = input != nullptr ? input[j] * gain : 0.0f;
        left[j] = x * monitor;
        right[j] = x * monitor;
    }
}

// The own output is recorded after the master gain.
void Sampler::RecordOwnOutput(const float* left, float gain, int frames, float& peak) noexcept {
    peak = std::max(peak, PeakOf(left, gain, frames));
    RecordBlock(left, gain, frames);
}

// Rises at once, falls by 12 per cent of the distance per render.
void Sampler::UpdateMeter(int mode, float peak) noexcept {
    if (mode == kRecordOff) {
        recordSettings_.meterDb.store(kMeterFloorDb, std::memory_order_relaxed);
        return;
    }
    const float previous = recordSettings_.meterDb.load(std::memory_order_relaxed);
    float level = peak > kMeterSilence ? 20.0f * std::log10(peak) : kMeterFloorDb;
    if (!(level > previous)) level = previous + (level - previous) * kMeterFall;
    recordSettings_.meterDb.store(std::clamp(level, kMeterFloorDb, kMeterCeilingDb), std::memory_order_relaxed);
}

float* Sampler::ScratchPair(int frames) noexcept {
    const auto n = 2 * static_cast<std::size_t>(frames);
    if (scratch_.size() < n) scratch_.resize(n);  // only for a render longer than any before
    std::memset(scratch_.data(), 0, sizeof(float) * n);
    return scratch_.data();
}

void Sampler::RenderSlots(const OutputBus* busses, int busCount, int frames, bool toMain) noexcept {
    if (busses == nullptr || busCount <= 0) return;
    const bool main = toMain || settings_.bypassIndividualOuts;
    // A slot fading for mute or solo mixes its own voices in before the next
    // slot's, so then every slot renders on its own.
    bool allOpen = true;
    const std::uint32_t audible = AudibleSlots();
    for (int s = 0; s < kSlotCount; ++s) allOpen = SlotGateOpen(s, (audible >> s & 1u) != 0) && allOpen;
    if (!allOpen) {
        RenderSlotsOneByOne(busses, busCount, frames, main);
        return;
    }
    // Every slot's voices render together, added in slot and voice order.
    bank_.Clear();
    SlotQueue queues[kSlotCount];
    StereoOut outs[kSlotCount];
    for (int s = 0; s < kSlotCount; ++s) {
        outs[s] = SlotOutput(s, busses, busCount, frames, main);
        queues[s] = RefreshSlotVoices(s, frames);
    }
    const LfoPoint* lfo[kSlotCount];
    SlotLfoFrames(queues, frames, lfo);
    for (int s = 0; s < kSlotCount; ++s)
        bank_.AddVoices(voices_[s].data(), queues[s].voices, s, lfo[s], outs[s].left, outs[s].right);
    bank_.Render(frames);
    for (int s = 0; s < kSlotCount; ++s) FreeEndedVoices(s, queues[s].voices);
    MixAuditionInto(busses, frames);
}

void Sampler::RenderSlotsOneByOne(const OutputBus* busses, int busCount, int frames, bool main) noexcept {
    for (int s = 0; s < kSlotCount; ++s) {
        const StereoOut out = SlotOutput(s, busses, busCount, frames, main);
        RenderSlot(s, out.left, out.right, frames);
    }
    MixAuditionInto(busses, frames);
}

// Slot s's bus, or a scratch pair when its bus is missing.
Sampler::StereoOut Sampler::SlotOutput(int s, const OutputBus* busses, int busCount, int frames, bool main) noexcept {
    const int b = main ? 0 : std::clamp(settings_.slots[s].output, 0, kSamplerOutputBusses - 1);
    if (b < busCount && busses[b].left != nullptr)
        return {busses[b].left, busses[b].right != nullptr ? busses[b].right : busses[b].left};
    float* scratch = ScratchPair(frames);
    return {scratch, scratch + frames};
}

void Sampler::MixAuditionInto(const OutputBus* busses, int frames) noexcept {
    if (busses[0].left != nullptr)
        MixAudition(busses[0].left, busses[0].right != nullptr ? busses[0].right : busses[0].left, frames);
}

}  // namespace zelk
