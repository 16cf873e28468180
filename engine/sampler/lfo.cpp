/*
 * Produces the modulation of two LFOs: a block of points from a slot's phase, and the constants a
 * voice's LFO steps with. The slot side takes a sine of the phase for the frames it needs and
 * hands the advanced phase back to the caller. The voice side stores the sine and cosine of one
 * step, so that stepping is a rotation. Both clamp depth to 0..100 and treat an unknown target as
 * pitch.
 */
#include "engine/sampler/lfo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/sampler/sound_math.h"

namespace zelk {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// at[i] the phase at frame i, a chain of adds alone; four a turn, so the
// loop's own steps cost less than the adds. Returns the phase after them.
double PhasesOf(double* at, int n, double p, double increment) noexcept {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        at[i] = p;
        p = AdvanceLfoPhase(p, increment);
        at[i + 1] = p;
        p = AdvanceLfoPhase(p, increment);
        at[i + 2] = p;
        p = AdvanceLfoPhase(p, increment);
        at[i + 3] = p;
        p = AdvanceLfoPhase(p, increment);
    }
    for (; i < n; ++i) {
        at[i] = p;
        p = AdvanceLfoPhase(p, increment);
    }
    return p;
}

void FillSteady(LfoPoint* o, int n) noexcept {
    int i = 0;
    for (; i + 4 <= n; i += 4) o[i] = o[i + 1] = o[i + 2] = o[i + 3] = LfoPoint{1.0, 0.0};
    for (; i < n; ++i) o[i] = LfoPoint{1.0, 0.0};
}

}  // namespace

void FillSlotLfoBuffer(std::vector<LfoPoint>& buffer, double& phase, int speed, int depth, int target,
                       double sampleRate, int frames, const std::uint64_t* reads) noexcept {
    if (frames <= 0) return;
    FillSlotLfoBuffer(buffer, phase, LfoRateHz(speed) / SafeRate(sampleRate), depth, target, frames, reads);
}

void FillSlotLfoBuffer(std::vector<LfoPoint>& buffer, double& phase, double increment, int depth, int target,
                       int frames, const std::uint64_t* reads) noexcept {
    if (frames <= 0) return;
    if (buffer.size() < static_cast<std::size_t>(frames)) buffer.resize(static_cast<std::size_t>(frames));
    const int l = std::clamp(depth, 0, 100);
    const int t = (target < 0 || target > 2) ? 0 : target;
    if (l == 0) {
        std::fill(buffer.begin(), buffer.begin() + frames, LfoPoint{});
        // The phase still moves at zero depth, so raising the depth later finds the LFO where it
        // would have been. One step covers the block, as AdvanceLfoPhase drops any number of whole
        // turns.
        phase = AdvanceLfoPhase(phase, frames * increment);
        return;
    }
    // The phase in a local: through the reference it would go to memory
    // and back at every frame.
    LfoPoint* out = buffer.data();
    double p = phase;
    if (t == 1 && reads != nullptr) {
        // The phases first, a chain of adds alone; then the few sines read.
        constexpr int kPiece = 64;
        double at[kPiece];
        for (int base = 0; base < frames; base += kPiece) {
            const int n = std::min(kPiece, frames - base);
            p = PhasesOf(at, n, p, increment);
            LfoPoint* o = out + base;
            // Every point is reset first, because the buffer is reused and frames without a read
            // would keep offsets from an earlier render.
            FillSteady(o, n);
            // A short last piece keeps only its own bits: with 100 frames the second piece has n =
            // 36 and keeps bits 0..35. A full piece skips the mask, since shifting by 64 is
            // undefined.
            std::uint64_t read = n < kPiece ? *reads & ((std::uint64_t{1} << n) - 1) : *reads;
            if (base + n == frames) read |= std::uint64_t{1} << (n - 1);
            for (; read != 0; read &= read - 1) {
                const int i = std::countr_zero(read);
                o[i].lowPassOffset = std::sin(kTwoPi * at[i]) * l / 100.0;
            }
        }
        phase = p;
        return;
    }
    for (int i = 0; i < frames; ++i) {
        const double s = std::sin(kTwoPi * p);
        // Depth 100 swings the pitch by 100 cents, a ratio of 2^(1/12) at the peak, or the
        // low-pass offset by 1. Target 2 leaves both neutral.
        if (t == 0)
            out[i] = {std::exp2(s * l / 1200.0), 0.0};
        else if (t == 1)
            out[i] = {1.0, s * l / 100.0};
        else
            out[i] = {};
        p = AdvanceLfoPhase(p, increment);
    }
    phase = p;
}

// Leaves the phase, delay counter and current sine alone, so a sounding voice takes new settings
// without restarting its LFO. The cached_ flag forces the first call through even if its arguments
// equal the initial zeros.
void VoiceLfo::Update(int speed, int depth, int delay, int target, double sampleRate) noexcept {
    if (cached_ && speed == speed_ && depth == depthIndex_ && delay == delayIndex_ && target == targetIndex_ &&
        sampleRate == sampleRate_)
        return;
    speed_ = speed;
    depthIndex_ = depth;
    delayIndex_ = delay;
    targetIndex_ = target;
    sampleRate_ = sampleRate;
    cached_ = true;
    ++changes_;
    const double r = SafeRate(sampleRate);
    increment_ = LfoRateHz(speed) / r;
    stepSin_ = std::sin(kTwoPi * increment_);
    stepCos_ = std::cos(kTwoPi * increment_);
    depth_ = std::clamp(depth, 0, 100) / 100.0;
    delay_ = LfoDelaySeconds(delay) * r;
    // Step multiplies by this to fade in over the delay; with no delay it stays 0 and Step uses
    // full depth.
    inverseDelay_ = delay_ > 0.0 ? 1.0 / delay_ : 0.0;
    target_ = (target < 0 || target > 2) ? 0 : target;
}

}  // namespace zelk
