// One slot's voices for one render: the per-render refresh of every
// sounding voice from the slot's effective settings, then the voice loop.
#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/sampler/denormals.h"
#include "engine/sampler/sampler.h"
#include "engine/sampler/sound_math.h"

namespace zelk {

// Fills or advances the slot's free-running LFO, after the voices were
// refreshed: on the low-pass only the frames their filters read (and each
// render piece's last) get a sine. The slots in members (s the first) run
// the same LFO at the same phase: they share one fill with the frames any
// of their voices read.
const LfoPoint* Sampler::SlotLfoFrame(int s, const SlotControl& c, int frames, bool anyActive,
                                      std::uint32_t members) noexcept {
    const SlotSettings& e = c.effective;
    if (e.lfo_phase_mode != 1) return nullptr;
    if (!anyActive || e.lfo_target == 2) {
        if (frames > 0) lfoPhase_[s] = AdvanceLfoPhase(lfoPhase_[s], frames * c.lfoRateHz / renderRate_);
        return nullptr;
    }
    // A filter re-evaluates every 16 frames, so the frames it reads repeat
    // in every piece of 64; the voices' render chunks end on its last frame.
    static_assert(SamplerVoice::kRenderChunk == 64);
    std::uint64_t reads = std::uint64_t{1} << 63;
    if (e.lfo_target == 1)
        for (int t = s; t < kSlotCount; ++t)
            if ((members >> t & 1u) != 0)
                for (const SamplerVoice& v : voices_[t])
                    if (v.Active()) reads |= v.Filter().LfoReadBits(64);
    FillSlotLfoBuffer(lfoBuffers_[s], lfoPhase_[s], c.lfoIncrement, e.lfo_depth, e.lfo_target, frames,
                      e.lfo_target == 1 ? &reads : nullptr);
    for (int t = s + 1; t < kSlotCount; ++t)
        if ((members >> t & 1u) != 0) lfoPhase_[t] = lfoPhase_[s];
    return lfoBuffers_[s].data();
}

// Whether slots a and b give the same LFO frames this render: the same
// free-running LFO from the same phase.
bool Sampler::SameSlotLfo(int a, const SlotControl& ca, int b, const SlotControl& cb) const noexcept {
    const SlotSettings& x = ca.effective;
    const SlotSettings& y = cb.effective;
    return y.lfo_phase_mode == 1 && x.lfo_target == y.lfo_target && x.lfo_depth == y.lfo_depth &&
           std::bit_cast<std::uint64_t>(ca.lfoIncrement) == std::bit_cast<std::uint64_t>(cb.lfoIncrement) &&
           std::bit_cast<std::uint64_t>(lfoPhase_[a]) == std::bit_cast<std::uint64_t>(lfoPhase_[b]);
}

// The LFO frames of every slot with voices queued; slots that run the same
// LFO from the same phase share one fill.
void Sampler::SlotLfoFrames(const SlotQueue* queues, int frames, const LfoPoint** lfo) noexcept {
    std::uint32_t left = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        lfo[s] = nullptr;
        if (queues[s].voices != 0) left |= 1u << s;
    }
    while (left != 0) {
        const int s = std::countr_zero(left);
        const SlotControl& c = *queues[s].control;
        std::uint32_t members = 1u << s;
        if (c.effective.lfo_phase_mode == 1 && c.effective.lfo_target != 2)
            for (int t = s + 1; t < kSlotCount; ++t)
                if ((left >> t & 1u) != 0 && SameSlotLfo(s, c, t, *queues[t].control)) members |= 1u << t;
        const LfoPoint* frame = SlotLfoFrame(s, c, frames, true, members);
        for (int t = s; t < kSlotCount; ++t)
            if ((members >> t & 1u) != 0) lfo[t] = frame;
        left &= ~members;
    }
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
bool Sampler::SlotGateOpen(int s) noexcept { return SlotGateOpen(s, IsSlotAudible(s)); }

bool Sampler::SlotGateOpen(int s, bool audible) noexcept {
    const float target = audible ? 1.0f : 0.0f;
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
    const SlotQueue q = RefreshSlotVoices(s, frames);
    if (q.voices == 0) return 0;
    bank_.AddVoices(voices_[s].data(), q.voices, s, SlotLfoFrame(s, *q.control, frames, true, 1u << s), left, right);
    return q.voices;
}

Sampler::SlotQueue Sampler::RefreshSlotVoices(int s, int frames) noexcept {
    if (frames <= 0) return {};
    const SlotControl& c = controls_[s].Refresh(settings_.slots[s], modulation_[s], renderRate_, settingsEdits_);
    const SlotSettings& e = c.effective;
    std::uint32_t queued = 0;
    for (int v = 0; v < kVoicesPerSlot; ++v)
        if (voices_[s][v].Active()) queued |= 1u << v;
    if (queued == 0) {
        SlotLfoFrame(s, c, frames, false, 1u << s);
        return {&c, 0};
    }
    const SampleRegion* region = &c.region;
    std::int32_t loopPm = e.sample_loop_pm;
    if (e.lfo_phase_mode == 1 && e.lfo_target == 2 && e.lfo_depth > 0) {
        const long swing =
            std::lround(std::sin(2.0 * std::numbers::pi * lfoPhase_[s]) * std::min(e.lfo_depth, 100) * 10);
        loopPm = static_cast<std::int32_t>(std::clamp(e.sample_loop_pm + swing, 0L, 1000L));
        region = &controls_[s].RegionAt(loopPm);
    }
    const double bend = SlotBendRatio(s);
    // A voice refreshed from the same values as last time would take what
    // it holds: its note (the stamp moves with every start and glide), the
    // slot's control, the loop point, the bend and the path.
    RefreshKey key{c.generation, 0, std::bit_cast<std::uint64_t>(bend), loopPm, bank_.Path()};
    for (int v = 0; v < kVoicesPerSlot; ++v) {
        if ((queued >> v & 1u) == 0) continue;
        key.stamp = tables_[s].entries[v].stamp;
        if (refreshed_[s][v] == key) continue;
        refreshed_[s][v] = key;
        RefreshVoice(s, v, c, *region, bend);
    }
    return {&c, queued};
}

void Sampler::FreeEndedVoices(int s, std::uint32_t queued) noexcept {
    for (int v = 0; v < kVoicesPerSlot; ++v)
        if ((queued >> v & 1u) != 0 && !voices_[s][v].Active())
            tables_[s].entries[v] = VoiceTableEntry{VoiceSlotState::kFree, -1, -1, tables_[s].entries[v].stamp};
}

}  // namespace zelk
