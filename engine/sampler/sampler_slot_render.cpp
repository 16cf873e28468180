// One slot's voices for one render: the per-render refresh of every
// sounding voice from the slot's effective settings, then the voice loop.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/sampler/denormals.h"
#include "engine/sampler/sampler.h"
#include "engine/sampler/sound_math.h"

namespace zelk {

namespace {

VoiceFilterParams FilterParams(const SlotSettings& e, const SlotSettings& slot, double rate) noexcept {
    VoiceFilterParams p;
    p.highPass = e.filter_hpf;
    p.drive = slot.filter_gain;
    p.lowPass = e.filter_lpf;
    p.velocityAmount = e.filter_vel_to_lpf;
    p.lfoDepth = e.lfo_depth;
    p.lfoTarget = e.lfo_target;
    p.highPassResonance = e.filter_hpf_reso;
    p.lowPassResonance = e.filter_lpf_reso;
    p.sampleRate = rate;
    return p;
}

}  // namespace

// Fills or advances the slot's free-running LFO, after the voices were
// refreshed: on the low-pass only the frames their filters read (and each
// render piece's last) get a sine.
const LfoPoint* Sampler::SlotLfoFrame(int s, const SlotSettings& e, int frames, bool anyActive) noexcept {
    if (e.lfo_phase_mode != 1) return nullptr;
    if (!anyActive || e.lfo_target == 2) {
        if (frames > 0) lfoPhase_[s] = AdvanceLfoPhase(lfoPhase_[s], frames * LfoRateHz(e.lfo_rate) / renderRate_);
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
    FillSlotLfoBuffer(lfoBuffers_[s], lfoPhase_[s], e.lfo_rate, e.lfo_depth, e.lfo_target, renderRate_, frames, reads);
    return lfoBuffers_[s].data();
}

void Sampler::RefreshVoice(int s, int v, const SlotSettings& e, const SampleRegion& region,
                           const VoiceFilterParams& filter, double bendRatio, float gainCoef) noexcept {
    SamplerVoice& voice = voices_[s][v];
    const VoiceNoteValues& nv = noteValues_[s][v];
    const StereoGains spread = PanGains(nv.spreadOffset + 50);
    const float h = VelocityAmount(nv.velocityCurve, e.vel_to_level);
    const StereoGains pan = OutputPanGains(e.output_pan);
    const float level = static_cast<float>(e.output_level * 0.01);
    voice.SetTargetGains(spread.left * h * (pan.left * level), spread.right * h * (pan.right * level), gainCoef);
    if (voice.Playback() != PlaybackState::kStopped) voice.SetRegion(region, e.loop_mode);
    voice.SetReleaseLength(ReleaseLength(e.env_release, renderRate_));
    voice.SetPitchBendRatio(bendRatio);
    if (bank_.Path() == VoicePath::kPerVoice)
        voice.Filter().Update(filter);
    else
        voice.Filter().Update(filter, bank_.Designs(s));
    voice.Filter().SetVelocityOffset(std::clamp(nv.normalisedVelocity * e.filter_vel_to_lpf, 0.0f, 100.0f));
    voice.Lfo().Update(e.lfo_rate, e.lfo_depth, e.lfo_delay, e.lfo_target, renderRate_);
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
    const SlotSettings& slot = settings_.slots[s];
    const SlotSettings e = ModulatedSettings(slot, modulation_[s]);
    const VoiceFilterParams filter = FilterParams(e, slot, renderRate_);
    const double phase0 = lfoPhase_[s];
    SampleRegion region;
    if (e.lfo_phase_mode == 1 && e.lfo_target == 2 && e.lfo_depth > 0) {
        const long swing = std::lround(std::sin(2.0 * std::numbers::pi * phase0) * std::min(e.lfo_depth, 100) * 10);
        region = ComputeSampleRegion(e, static_cast<std::int32_t>(std::clamp(e.sample_loop_pm + swing, 0L, 1000L)));
    } else {
        region = ComputeSampleRegion(e);
    }
    const double bend = SlotBendRatio(s);
    const auto gainCoef = static_cast<float>(OnePoleCoefficient3ms(renderRate_));
    std::uint32_t queued = 0;
    for (int v = 0; v < kVoicesPerSlot; ++v) {
        if (!voices_[s][v].Active()) continue;
        RefreshVoice(s, v, e, region, filter, bend, gainCoef);
        queued |= 1u << v;
    }
    const LfoPoint* lfo = SlotLfoFrame(s, e, frames, queued != 0);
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
