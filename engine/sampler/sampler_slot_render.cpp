// One slot's voices for one render: the per-render refresh of every
// sounding voice from the slot's effective settings, then the voice loop.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sampler/denormals.h"
#include "engine/sampler/sampler.h"
#include "engine/sampler/sound_math.h"

namespace zelk {

// Fills or advances the slot's free-running LFO, after the voices were
// refreshed: on the low-pass only the frames their filters read (and each
// render piece's last) get a sine.
const LfoPoint* Sampler::SlotLfoFrame(int s, const SlotControl& c, int frames, bool anyActive) noexcept {
    const SlotSettings& e = c.effective;
    if (e.lfo_phase_mode != 1) return nullptr;
    if (!anyActive || e.lfo_target == 2) {
        if (frames > 0) lfoPhase_[s] = AdvanceLfoPhase(lfoPhase_[s], frames * c.lfoRateHz / renderRate_);
        return nullptr;
    }
    const std::uint8_t* reads = nullptr;
    if (e.lfo_target == 1 && static_cast<std::size_t>(frames) <= lfoReads_.size()) {
        std::uint8_t* marks = lfoReads_.data();
        std::fill(marks, marks + frames, std::uint8_t{0});
        for (int i = SamplerVoice::kRenderChunk - 1; i < frames; i += SamplerVoice::kRenderChunk) marks[i] = 1;
        marks[frames - 1] = 1;
        for (const SamplerVoice& v : voices_[s])
            if (v.Active()) v.Filter().MarkLfoReads(marks, frames);
        reads = marks;
    }
    FillSlotLfoBuffer(lfoBuffers_[s], lfoPhase_[s], c.lfoIncrement, e.lfo_depth, e.lfo_target, frames, reads);
    return lfoBuffers_[s].data();
}

void Sampler::RefreshVoice(int s, int v, const SlotControl& c, const SampleRegion& region, double bendRatio) noexcept {
    SamplerVoice& voice = voices_[s][v];
    const VoiceNoteValues& nv = noteValues_[s][v];
    const SlotSettings& e = c.effective;
    const StereoGains g = voiceGains_[s][v].Get(nv.spreadOffset, nv.velocityCurve, e.vel_to_level);
    voice.SetTargetGains(g.left * c.panLeft, g.right * c.panRight, c.gainCoef);
    if (voice.Playback() != PlaybackState::kStopped) voice.SetRegion(region, e.loop_mode);
    voice.SetReleaseLength(c.releaseLength);
    voice.SetPitchBendRatio(bendRatio);
    // Only this refresh hands the filter and the LFO their settings: while
    // the slot's values stay those the voice last took, both would keep them.
    ControlTaken& taken = controlTaken_[s][v];
    if (taken.generation != c.generation || taken.path != bank_.Path()) {
        taken = {c.generation, bank_.Path()};
        if (bank_.Path() == VoicePath::kPerVoice)
            voice.Filter().Update(c.filter);
        else
            voice.Filter().Update(c.filter, bank_.Designs(s));
        voice.Lfo().Update(e.lfo_rate, e.lfo_depth, e.lfo_delay, e.lfo_target, renderRate_);
    }
    voice.Filter().SetVelocityOffset(std::clamp(nv.normalisedVelocity * e.filter_vel_to_lpf, 0.0f, 100.0f));
}

// True when slot s renders straight into its bus: no voice sounds, or its
// mute and solo gate is open and stays open.
bool Sampler::SlotGateOpen(int s) noexcept {
    const float target = IsSlotAudible(s) ? 1.0f : 0.0f;
    bool anyActive = false;
    for (const SamplerVoice& v : voices_[s]) anyActive = anyActive || v.Active();
    if (!anyActive) slotGate_[s] = target;
    return !anyActive || (slotGate_[s] == 1.0f && target == 1.0f);
}

void Sampler::RenderSlot(int s, float* left, float* right, int frames) noexcept {
    if (static_cast<unsigned>(s) >= static_cast<unsigned>(kSlotCount) || left == nullptr || right == nullptr ||
        frames <= 0)
        return;
    const ScopedFlushDenormals noDenormals;
    if (SlotGateOpen(s)) {
        RenderSlotVoices(s, left, right, frames);
        return;
    }
    RenderSlotFading(s, left, right, frames, IsSlotAudible(s) ? 1.0f : 0.0f);
}

// The voices render into the fade scratch and are mixed in with the gate
// moving toward its target; a closed gate stops the voices.
void Sampler::RenderSlotFading(int s, float* left, float* right, int frames, float target) noexcept {
    const auto step = static_cast<float>(1.0 / (kSlotFadeSeconds * renderRate_));
    const int room = static_cast<int>(fadeScratch_.size() / 2);
    for (int done = 0; done < frames && room > 0;) {
        const int n = std::min(frames - done, room);
        float* l = fadeScratch_.data();
        float* r = l + room;
        std::fill(l, l + n, 0.0f);
        std::fill(r, r + n, 0.0f);
        RenderSlotVoices(s, l, r, n);
        float g = slotGate_[s];
        float* outL = left + done;
        float* outR = right + done;
        for (int j = 0; j < n; ++j) {
            g = target > g ? std::min(target, g + step) : std::max(target, g - step);
            if (outL == outR) {
                outL[j] += (l[j] + r[j]) * g;
            } else {
                outL[j] += l[j] * g;
                outR[j] += r[j] * g;
            }
        }
        slotGate_[s] = g;
        if (g == 0.0f) {
            for (int v = 0; v < kVoicesPerSlot; ++v) {
                if (!voices_[s][v].Active()) continue;
                voices_[s][v].Silence();
                tables_[s].entries[v] = VoiceTableEntry{VoiceSlotState::kFree, -1, -1, tables_[s].entries[v].stamp};
            }
        }
        done += n;
    }
}

void Sampler::RenderSlotVoices(int s, float* left, float* right, int frames) noexcept {
    bank_.Clear();
    const std::uint32_t queued = QueueSlotVoices(s, left, right, frames);
    bank_.Render(frames);
    FreeEndedVoices(s, queued);
}

std::uint32_t Sampler::QueueSlotVoices(int s, float* left, float* right, int frames) noexcept {
    if (frames <= 0) return 0;
    const SlotControl& c = controls_[s].Refresh(settings_.slots[s], modulation_[s], renderRate_);
    const SlotSettings& e = c.effective;
    std::uint32_t queued = 0;
    for (int v = 0; v < kVoicesPerSlot; ++v)
        if (voices_[s][v].Active()) queued |= 1u << v;
    if (queued == 0) {
        SlotLfoFrame(s, c, frames, false);
        return 0;
    }
    const SampleRegion* region = &c.region;
    if (e.lfo_phase_mode == 1 && e.lfo_target == 2 && e.lfo_depth > 0) {
        const long swing =
            std::lround(std::sin(2.0 * std::numbers::pi * lfoPhase_[s]) * std::min(e.lfo_depth, 100) * 10);
        region = &controls_[s].RegionAt(static_cast<std::int32_t>(std::clamp(e.sample_loop_pm + swing, 0L, 1000L)));
    }
    const double bend = SlotBendRatio(s);
    for (int v = 0; v < kVoicesPerSlot; ++v)
        if ((queued >> v & 1u) != 0) RefreshVoice(s, v, c, *region, bend);
    const LfoPoint* lfo = SlotLfoFrame(s, c, frames, true);
    for (int v = 0; v < kVoicesPerSlot; ++v)
        if ((queued >> v & 1u) != 0) bank_.Add(voices_[s][v], s, lfo, left, right);
    return queued;
}

void Sampler::FreeEndedVoices(int s, std::uint32_t queued) noexcept {
    for (int v = 0; v < kVoicesPerSlot; ++v)
        if ((queued >> v & 1u) != 0 && !voices_[s][v].Active())
            tables_[s].entries[v] = VoiceTableEntry{VoiceSlotState::kFree, -1, -1, tables_[s].entries[v].stamp};
}

}  // namespace zelk
