/*
 * Turns a voice's parameters into filter settings and runs the high-pass and low-pass over blocks
 * of samples. An update stores the parameters before anything else, because later low-pass
 * redesigns read resonance and sample rate from that copy. While samples run, the low-pass index
 * glides to its target, takes on velocity and LFO offsets every 16 samples, and redesigns the
 * sections only when the design index changes. Mixes, section states and the countdown carry over
 * from block to block.
 */
#include "engine/sampler/voice_filter.h"

#include <algorithm>
#include <cmath>

#include "engine/sampler/sound_math.h"

namespace zelk {

void VoiceFilter::SetLowPassIndex(int index) noexcept {
    ++edits_;
    const double f = CutoffHz(index);
    for (int s = 0; s < 3; ++s) DesignLowPass(lp_[s], f, LowPassQ(s, last_.lowPassResonance), last_.sampleRate);
    lpDesigned_ = index;
}

bool VoiceFilter::TakeParams(const VoiceFilterParams& p) noexcept {
    if (cached_ && p == last_) {
        if (snapPending_) Snap();
        return false;
    }
    last_ = p;
    cached_ = true;
    ++edits_;
    return true;
}

void VoiceFilter::UpdateDriveAndLowPass(const VoiceFilterParams& p) noexcept {
    const double r = p.sampleRate;
    driveOn_ = p.drive > 0;
    driveTarget_ = static_cast<float>(DriveGain(p.drive));
    driveCoef_ = static_cast<float>(OnePoleCoefficient3ms(r));
    lpTarget_ = ClampIndex(p.lowPass);
    // A sample rate of zero or less gives 1, so the index reaches its target in one step.
    lpSmoothCoef_ = r > 0.0 ? 1.0 - std::exp(-kOnePoleRate3msPer16 / r) : 1.0;
    countdown_ = 0;
    lfoDrivesLp_ = p.lfoTarget == 1;
    hpStep_ = lpStep_ = static_cast<float>(RampIncrement(r));
    // Needs the targets above and hpOn_, and comes before lpActive_, which compares the smoothed
    // index that a snap moves.
    if (snapPending_) Snap();
    // The last term keeps the low-pass active while the index is still gliding to 100.
    lpActive_ = p.lowPass < 100 || p.velocityAmount > 0 || (lfoDrivesLp_ && p.lfoDepth > 0) || lpSmoothed_ != lpTarget_;
    lpCurrent_ = std::clamp(static_cast<int>(std::lround(lpSmoothed_)), 0, 100);
}

void VoiceFilter::Update(const VoiceFilterParams& p) noexcept {
    if (!TakeParams(p)) return;
    const double r = p.sampleRate;
    hpOn_ = p.highPass > 0;
    if (hpOn_) {
        const double f = HighPassHz(p.highPass);
        for (int s = 0; s < 2; ++s) DesignHighPass(hp_[s], f, HighPassQ(s, p.highPassResonance), r);
    }
    UpdateDriveAndLowPass(p);
    if (lpActive_) SetLowPassIndex(std::min(lpCurrent_, 99));
}

void VoiceFilter::Snap() noexcept {
    lpCurrent_ = lpTarget_;
    lpSmoothed_ = lpTarget_;
    hpMix_ = hpOn_ ? 1.0f : 0.0f;
    lpMix_ = lpTarget_ < 100 ? 1.0f : 0.0f;
    driveCurrent_ = driveTarget_;
    snapPending_ = false;
    ++edits_;
    // A jump of the index must also move the sections: without LFO or
    // velocity nothing would redesign them later.
    if (cached_ && lpActive_ && std::min(lpCurrent_, 99) != lpDesigned_) SetLowPassIndex(std::min(lpCurrent_, 99));
}

void VoiceFilter::StartNote() noexcept {
    ++edits_;
    for (Biquad& q : hp_) q.Clear();
    for (Biquad& q : lp_) q.Clear();
    countdown_ = 0;
    lfoOffset_ = 0.0;
    velocityOffset_ = 0.0;
    snapPending_ = true;
    // Without parameters yet there is no target to jump to, so the snap waits for the first
    // update.
    if (cached_) Snap();
}

void VoiceFilter::ReevaluateLowPass() noexcept {
    lpSmoothed_ += (lpTarget_ - lpSmoothed_) * lpSmoothCoef_;
    // Landing exactly on the target lets the != test end the tracking: from 59 towards 60 with
    // coefficient 0.6 gives 59.6, which becomes 60.
    if (std::fabs(lpTarget_ - lpSmoothed_) < 0.5) lpSmoothed_ = lpTarget_;
    double f = lpSmoothed_ + velocityOffset_;
    if (lfoDrivesLp_) f += lfoOffset_;
    lpCurrent_ = static_cast<int>(std::clamp(std::lround(f), 0L, 100L));
    // Index 100 means open and has no design of its own: 60 + 30 + 15 = 105 is held to 100, and
    // design 99 runs while the mix fades out.
    const int design = std::min(lpCurrent_, 99);
    if (design != lpDesigned_) SetLowPassIndex(design);
    countdown_ = kLowPassEvaluationFrames;
}

namespace {

// A section's coefficients and states in locals for a run of samples: the
// same arithmetic as Biquad::Run without a store and reload per sample.
struct LocalSection {
    double b0, b1, b2, a1, a2, s1, s2;
    explicit LocalSection(const Biquad& q) noexcept
        : b0(q.b0), b1(q.b1), b2(q.b2), a1(q.a1), a2(q.a2), s1(q.s1), s2(q.s2) {}
    double Run(double x) noexcept {
        const double y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }
    // The states a constant input x settles to in a section whose gain at zero frequency is one,
    // so its output starts at x.
    void SetSteadyState(double x) noexcept {
        s1 = (b1 + b2 - a1 - a2) * x;
        s2 = (b2 - a2) * x;
    }
    void StoreInto(Biquad& q) const noexcept {
        q.s1 = s1;
        q.s2 = s2;
    }
};

}  // namespace

// RunHighPass over x[0..n).
void VoiceFilter::HighPassBlock(float* x, int n) noexcept {
    LocalSection h0(hp_[0]), h1(hp_[1]);
    float mix = hpMix_;
    const float step = hpStep_;
    const bool on = hpOn_;
    for (int i = 0; i < n; ++i) {
        const float in = x[i];
        if (!on && !(mix > 0.0f)) continue;
        // Only reached while switched on: the fade-in starts from zero states, not from those an
        // earlier fade-out left.
        if (mix <= 0.0f) {
            h0.s1 = h0.s2 = 0.0;
            h1.s1 = h1.s2 = 0.0;
        }
        float y = static_cast<float>(h0.Run(in));
        y = static_cast<float>(h1.Run(y));
        if (!(on && mix == 1.0f)) mix = RampStep(mix, step, on);  // at its rail it stays there
        x[i] = in + (y - in) * mix;
    }
    h0.StoreInto(hp_[0]);
    h1.StoreInto(hp_[1]);
    hpMix_ = mix;
}

// RunLowPass over x[0..n): the cutoff is re-evaluated every 16 samples
// and the sections run in between with their states in locals.
void VoiceFilter::LowPassBlock(float* x, const double* lfoOffsets, int n) noexcept {
    const auto tracking = [this] {
        return lpActive_ && (lfoDrivesLp_ || velocityOffset_ > 0.0 || lpSmoothed_ != lpTarget_);
    };
    int i = 0;
    while (i < n) {
        int run = n - i;
        if (tracking()) {
            if (countdown_ < 1) {
                lfoOffset_ = lfoOffsets[i];
                ReevaluateLowPass();
            }
            // Only a re-evaluation changes what is tracked; the countdown
            // runs while it is.
            if (tracking()) {
                // While tracking lasts, 40 samples with a countdown of 5 run as 5, 16, 16 and 3,
                // leaving 13.
                run = std::min(run, countdown_);
                countdown_ -= run;
            } else {
                // The index has just settled: count this one sample, as the per-sample form does,
                // and let the rest go in one run.
                --countdown_;
            }
        }
        const bool rising = lpActive_ && lpCurrent_ < 100;
        if (rising || lpMix_ > 0.0f) LowPassRun(x + i, run, rising);
        i += run;
    }
    // Needs n of at least 1, which ProcessBlock ensures.
    lfoOffset_ = lfoOffsets[n - 1];
}

void VoiceFilter::LowPassRun(float* x, int n, bool rising) noexcept {
    LocalSection l0(lp_[0]), l1(lp_[1]), l2(lp_[2]);
    float mix = lpMix_;
    const float step = lpStep_;
    for (int i = 0; i < n; ++i) {
        const float in = x[i];
        if (!rising && !(mix > 0.0f)) break;  // faded out: the rest passes unchanged
        // Starting from the steady state of this sample keeps the fade-in free of a jump from zero
        // or stale states.
        if (mix <= 0.0f) {
            l0.SetSteadyState(in);
            l1.SetSteadyState(in);
            l2.SetSteadyState(in);
        }
        float y = static_cast<float>(l0.Run(in));
        y = static_cast<float>(l1.Run(y));
        y = static_cast<float>(l2.Run(y));
        if (!(rising && mix == 1.0f)) mix = RampStep(mix, step, rising);
        x[i] = in + (y - in) * mix;
    }
    l0.StoreInto(lp_[0]);
    l1.StoreInto(lp_[1]);
    l2.StoreInto(lp_[2]);
    lpMix_ = mix;
}

}  // namespace zelk
