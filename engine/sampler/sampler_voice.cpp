/*
 * Plays a note frame by frame: Start loads its state, and Render works through the request in
 * chunks, adding the result to the caller's buffers. Within a chunk, ReadPiece fills raw samples,
 * low-pass offsets and envelope levels, the filter works on the samples in place, and ApplyGains
 * smooths and applies the two channel gains. Two state machines decide how long the note lasts:
 * Advance moves the playback state as the position reaches the region's end, and StepEnvelope
 * moves the envelope. Whichever finishes first makes ReadPiece clear active_, after which Render
 * does nothing until the next Start.
 */
#include "engine/sampler/sampler_voice.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace zelk {

namespace {
// The glide decay is applied once per this many frames, which also keeps exp2 out of the per-frame
// work.
constexpr int kGlideStepFrames = 16;
constexpr int kMaxReflections = 8;
// In semitones: a glide this close to its target snaps onto it, since repeated decay alone would
// approach zero without a clear end.
constexpr double kGlideSilentOffset = 0.01;

// Mode 0 plays without a loop, 1 wraps and 2 reflects; a value outside that range plays as 0.
std::int32_t PlayableLoopMode(std::int32_t mode) noexcept { return (mode < 0 || mode > 2) ? 0 : mode; }

// Bit for bit: a NaN is the same NaN, and 0 is not -0.
bool SameBits(double a, double b) noexcept {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameRegion(const SampleRegion& a, const SampleRegion& b) noexcept {
    return SameBits(a.start, b.start) && SameBits(a.end, b.end) && SameBits(a.loopPosition, b.loopPosition) &&
           a.reverse == b.reverse && a.loopOn == b.loopOn && SameBits(a.loopStart, b.loopStart) &&
           SameBits(a.loopEnd, b.loopEnd) && SameBits(a.crossfade, b.crossfade);
}
}  // namespace

// Resets the envelope, glide, filter and gains for a new note, but leaves bendRatio_ alone, so a
// bend set earlier carries over.
void SamplerVoice::Start(const VoiceStart& s) noexcept {
    samples_ = s.samples;
    count_ = s.count;
    sampleRate_ = s.sampleRate;
    sampleGain_ = s.sampleGain;
    // The smoothed gains start on their targets, so the note does not ramp from the gains of the
    // one before.
    targetLeft_ = currentLeft_ = s.targetLeft;
    targetRight_ = currentRight_ = s.targetRight;
    gainCoef_ = 1.0f;
    region_ = s.region;
    loopMode_ = PlayableLoopMode(s.loopMode);
    rate_ = s.rate < 0.0 ? 0.0 : s.rate;
    direction_ = region_.reverse ? -1.0 : 1.0;
    position_ = s.startPosition;
    // Written as a negation so that a NaN rate, which passes the clamp above, also stops the
    // voice.
    if (!(rate_ > 0.0)) {
        state_ = PlaybackState::kStopped;
    } else if (position_ == region_.end) {
        // Starting exactly on the end leaves nothing to play before the loop, so the note enters
        // the loop at once or does not sound.
        state_ = (loopMode_ != 0 && region_.loopOn) ? PlaybackState::kInLoop : PlaybackState::kStopped;
    } else {
        state_ = PlaybackState::kPlaying;
    }
    env_.level = 0.0;
    env_.releaseLength = s.releaseLength;
    // Lengths are in frames. A length of 4 adds 0.25 per frame, giving levels 0, 0.25, 0.5, 0.75
    // and then 1; below one frame the attack is skipped.
    if (s.attackLength >= 1.0) {
        env_.attackIncrement = 1.0 / s.attackLength;
        env_.state = EnvelopeState::kAttack;
    } else {
        env_.level = 1.0;
        env_.state = EnvelopeState::kSustain;
    }
    filter_.StartNote();
    lfo_.Restart();
    glideOffset_ = 0.0;
    glideRatio_ = 1.0;
    glideDecay_ = 0.0;
    glideCounter_ = 0;
    // ReadSample relies on this check: with a count of 0 its upper clamp would give index -1.
    active_ = state_ != PlaybackState::kStopped && samples_ != nullptr && count_ > 0;
    ++readStamp_;
}

// Called every render: the stamp moves only when something really changes.
void SamplerVoice::SetRegion(const SampleRegion& region, std::int32_t loopMode) noexcept {
    const std::int32_t mode = PlayableLoopMode(loopMode);
    const bool inLoop = state_ == PlaybackState::kInLoop;
    // Inside a reflecting loop the direction belongs to Reflect and must survive a refresh; taking
    // it from the region would undo the last bounce.
    const double direction = inLoop && mode == 2 ? direction_ : (region.reverse ? -1.0 : 1.0);
    // Turning the loop off mid-loop returns to plain playing, so the note runs on to the region's
    // end instead of wrapping forever.
    const PlaybackState state = inLoop && mode == 0 ? PlaybackState::kPlaying : state_;
    if (mode == loopMode_ && state == state_ && SameBits(direction, direction_) && SameRegion(region, region_)) return;
    region_ = region;
    loopMode_ = mode;
    direction_ = direction;
    state_ = state;
    ++readStamp_;
}

void SamplerVoice::SetTargetGains(float left, float right, float coefficient) noexcept {
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    if (!(same(left, targetLeft_) && same(right, targetRight_) && same(coefficient, gainCoef_))) ++gainStamp_;
    targetLeft_ = left;
    targetRight_ = right;
    gainCoef_ = coefficient;
}

void SamplerVoice::Glide(double newRate, double decay) noexcept {
    if (!(newRate > 0.0)) return;
    ++readStamp_;
    // The pitch sounding now, including any unfinished glide, so a new glide begins where the last
    // one had got to.
    const double held = rate_ * glideRatio_;
    rate_ = newRate;
    glideDecay_ = decay;
    glideCounter_ = 0;
    if (decay > 0.0 && held > 0.0) {
        // Keeps rate_ * glideRatio_ unchanged at the switch. Going from rate 1 to 2 gives ratio
        // 0.5 and offset -12; with a decay of 0.5, the first step makes them about 0.707 and -6.
        glideRatio_ = held / newRate;
        glideOffset_ = 12.0 * std::log2(held / newRate);
    } else {
        glideOffset_ = 0.0;
        glideRatio_ = 1.0;
    }
}

void SamplerVoice::Release() noexcept {
    if (env_.state == EnvelopeState::kDone) return;
    ++readStamp_;
    if (env_.releaseLength >= 1.0) {
        env_.state = EnvelopeState::kRelease;
        // The slope is for a fall from full level, so a quieter note ends sooner: with a length of
        // 100, a level of 0.5 reaches zero in about 50 frames.
        env_.releaseDecrement = 1.0 / env_.releaseLength;
    } else {
        env_.level = 0.0;
        env_.state = EnvelopeState::kDone;
    }
}

void SamplerVoice::SetReleaseLength(double length) noexcept {
    env_.releaseLength = length;
    // Before a release the length is only stored, for Release to use. During one, the level stays
    // where it is and just the slope changes, so there is no jump.
    if (env_.state != EnvelopeState::kRelease) return;
    if (length >= 1.0) {
        const double decrement = 1.0 / length;
        if (SameBits(decrement, env_.releaseDecrement)) return;
        env_.releaseDecrement = decrement;
        ++readStamp_;
    } else {
        ++readStamp_;
        env_.level = 0.0;
        env_.state = EnvelopeState::kDone;
    }
}

inline float SamplerVoice::ReadSample(double position) const noexcept {
    // Takes the sample at or below the position, without interpolation. Both ends are clamped
    // because a step or the crossfade's second read can land outside the data: with 10 samples,
    // 12.3 reads index 9.
    std::int64_t i = position < 0.0 ? 0 : static_cast<std::int64_t>(position);
    if (i >= count_) i = count_ - 1;
    return samples_[i];
}

// Whether the loop crossfades at all; fixed while a chunk renders.
inline bool SamplerVoice::Crossfades() const noexcept {
    return loopMode_ == 1 && region_.loopOn && region_.loopEnd - region_.loopStart > 0.0 && region_.crossfade > 0.0;
}

inline float SamplerVoice::ReadWithCrossfade(bool crossfades) const noexcept {
    if (crossfades) {
        const double loopLength = region_.loopEnd - region_.loopStart;
        const bool forward = direction_ > 0.0;
        const double d = forward ? region_.loopEnd - position_ : position_ - region_.loopStart;
        // Near the seam, blends in the sample one loop length away, so the wrap lands on material
        // already faded in. With a loop from 100 to 200, a crossfade of 20 and forward position
        // 190, d is 10 and g1 0.5: half of sample 190 plus half of sample 90.
        if (d < region_.crossfade) {
            const double g1 = d / region_.crossfade;
            const double second = forward ? position_ - loopLength : position_ + loopLength;
            return static_cast<float>(g1) * ReadSample(position_) + static_cast<float>(1.0 - g1) * ReadSample(second);
        }
    }
    return ReadSample(position_);
}

inline LfoPoint SamplerVoice::StepModulation(const LfoPoint* slotLfo, int i) noexcept {
    // When the slot's LFO is supplied, the voice's own is not stepped.
    return slotLfo != nullptr ? slotLfo[i] : lfo_.Step();
}

inline double SamplerVoice::StepEnvelope() noexcept {
    // Returns the level before the step, so an attack's first frame is at 0.
    const double e = env_.level;
    if (env_.state == EnvelopeState::kAttack) {
        env_.level += env_.attackIncrement;
        if (env_.level >= 1.0) {
            env_.level = 1.0;
            env_.state = EnvelopeState::kSustain;
        }
    } else if (env_.state == EnvelopeState::kRelease) {
        env_.level -= env_.releaseDecrement;
        if (env_.level <= 0.0) {
            env_.level = 0.0;
            env_.state = EnvelopeState::kDone;
        }
    }
    return e;
}

inline void SamplerVoice::WrapLoop() noexcept {
    const double l = region_.loopStart, e = region_.loopEnd, len = e - l;
    // An empty loop, or one with a NaN bound, holds the position at the loop start and keeps fmod
    // from a zero divisor.
    if (!(len > 0.0)) {
        position_ = l;
    } else if (direction_ > 0.0 && position_ >= e) {
        // The overshoot is carried into the loop to keep its timing, and fmod covers steps longer
        // than the loop: from 100 to 200, position 205.5 becomes 105.5 and 450 becomes 150.
        position_ = l + std::fmod(position_ - e, len);
    } else if (direction_ < 0.0 && position_ <= l) {
        position_ = e - std::fmod(l - position_, len);
    }
}

void SamplerVoice::Reflect() noexcept {
    const double l = region_.loopStart, e = region_.loopEnd;
    if (!(e - l > 0.0)) {
        position_ = l;
        return;
    }
    // A step longer than the loop can bounce more than once. With a loop from 100 to 110, position
    // 125 folds to 95, then to 105 moving forward. The limit bounds the work for extreme rates,
    // and the clamp below then forces the position inside.
    for (int n = 0; n < kMaxReflections; ++n) {
        if (direction_ > 0.0 && position_ > e) {
            position_ = e - (position_ - e);
            direction_ = -1.0;
        } else if (direction_ < 0.0 && position_ < l) {
            position_ = l + (l - position_);
            direction_ = 1.0;
        } else {
            return;
        }
    }
    position_ = std::clamp(position_, l, e);
}

inline void SamplerVoice::Advance(double ratio) noexcept {
    // The LFO, glide and bend ratios all multiply the base rate; direction_ supplies the sign.
    position_ += ratio * glideRatio_ * (direction_ * rate_ * bendRatio_);
    if (state_ == PlaybackState::kPlaying) {
        const bool reached = direction_ > 0.0 ? position_ >= region_.end : position_ <= region_.end;
        if (!reached) return;
        // On reaching the end with a usable loop, control falls through to the fold below, so this
        // same step already lands inside the loop.
        if (loopMode_ != 0 && region_.loopOn && region_.loopEnd - region_.loopStart > 0.0) {
            state_ = PlaybackState::kInLoop;
        } else {
            state_ = PlaybackState::kStopped;
            return;
        }
    }
    if (loopMode_ == 2)
        Reflect();
    else
        WrapLoop();
}

inline void SamplerVoice::StepGlide() noexcept {
    if (glideOffset_ == 0.0) return;
    if (++glideCounter_ < kGlideStepFrames) return;
    glideCounter_ = 0;
    glideOffset_ *= glideDecay_;
    // An offset of exactly 0 is what the early return above tests, so snapping here ends the glide
    // and its work.
    if (glideOffset_ > -kGlideSilentOffset && glideOffset_ < kGlideSilentOffset) {
        glideOffset_ = 0.0;
        glideRatio_ = 1.0;
    } else {
        glideRatio_ = std::exp2(glideOffset_ / 12.0);
    }
}

// A chunk runs in stages (playback, filter, gains), each its own short
// loop: the steps of one sample depend on each other, those of different
// stages across samples do not, so short loops overlap samples better.
int SamplerVoice::RenderChunk(float* outLeft, float* outRight, int frames, const LfoPoint* slotLfo) noexcept {
    float x[kRenderChunk];
    double lfoOffset[kRenderChunk];
    float envelope[kRenderChunk];
    const int n = ReadPiece(x, lfoOffset, envelope, frames, slotLfo);
    if (n == 0) return 0;
    filter_.ProcessBlock(x, lfoOffset, n);
    ApplyGains(x, envelope, outLeft, outRight, n);
    return n;
}

int SamplerVoice::ReadPiece(float* x, double* lfoOffset, float* envelope, int frames,
                            const LfoPoint* slotLfo) noexcept {
    // Stepping changes the playback state even when no setter ran, so a copy held elsewhere is out
    // of date.
    ++readStamp_;
    const bool crossfades = Crossfades();
    int n = 0;
    for (; n < frames; ++n) {
        // Checked before a frame is made, so a short count means the voice ended. If it ends on
        // the last frame asked for, active_ stays set until the next call, which returns 0.
        if (state_ == PlaybackState::kStopped || env_.state == EnvelopeState::kDone) {
            active_ = false;
            break;
        }
        // The sample is read before Advance, so this frame's pitch modulation takes effect on the
        // next frame's position.
        const float s = ReadWithCrossfade(crossfades);
        const LfoPoint m = StepModulation(slotLfo, n);
        lfoOffset[n] = std::clamp(m.lowPassOffset * 100.0, -100.0, 100.0);
        x[n] = s * sampleGain_;
        envelope[n] = static_cast<float>(StepEnvelope());
        if (state_ != PlaybackState::kStopped) Advance(m.pitchRatio);
        StepGlide();
    }
    return n;
}

void SamplerVoice::ApplyGains(const float* x, const float* envelope, float* outLeft, float* outRight, int n) noexcept {
    // Locals: the output stores could otherwise alias the gains.
    float gainLeft = currentLeft_, gainRight = currentRight_;
    const float targetLeft = targetLeft_, targetRight = targetRight_, coef = gainCoef_;
    for (int i = 0; i < n; ++i) {
        // One-pole smoothing towards the target: with a coefficient of 0.25, a gain going from 0
        // to 1 passes 0.25 and then 0.4375. A coefficient of 1 arrives at once.
        gainLeft += (targetLeft - gainLeft) * coef;
        gainRight += (targetRight - gainRight) * coef;
        const float b = envelope[i] * x[i];
        outLeft[i] = gainLeft * b;
        outRight[i] = gainRight * b;
    }
    // Stored so that the next chunk continues the ramp instead of restarting it.
    currentLeft_ = gainLeft;
    currentRight_ = gainRight;
}

void SamplerVoice::Render(float* left, float* right, int frames, const LfoPoint* slotLfo) noexcept {
    if (!active_) return;
    // Done once per render, ahead of the first chunk, and only when the voice's own LFO will be
    // stepped.
    if (slotLfo == nullptr) lfo_.Resync();
    float outLeft[kRenderChunk];
    float outRight[kRenderChunk];
    for (int base = 0; base < frames; base += kRenderChunk) {
        const int n = std::min(kRenderChunk, frames - base);
        const int done = RenderChunk(outLeft, outRight, n, slotLfo != nullptr ? slotLfo + base : nullptr);
        // Left before right, sample by sample: a one-channel bus passes the same pointer twice.
        for (int i = 0; i < done; ++i) {
            left[base + i] += outLeft[i];
            right[base + i] += outRight[i];
        }
        if (done < n) return;
    }
}

}  // namespace zelk
