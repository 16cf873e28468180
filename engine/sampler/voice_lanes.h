// Four voices side by side: the filter sections' coefficients and states in
// double lanes, signals, mixes and gains in float lanes, so the recurrences
// of several voices run in the same instructions. Filled and emptied by the
// voice bank; the stage kernels run over it.
#pragma once

#include <cstdint>

#include "engine/sampler/biquad.h"
#include "engine/sampler/lfo.h"

namespace zelk {

inline constexpr int kLanes = 4;
inline constexpr int kPieceFrames = 64;  // SamplerVoice::kRenderChunk
// Low-pass re-evaluations in one piece: one per 16 samples and lane, plus
// the one at the piece's first sample.
inline constexpr int kMaxLowPassChanges = kLanes * (kPieceFrames / 16 + 1);

struct alignas(32) SectionLanes {
    double b0[kLanes], b1[kLanes], b2[kLanes], a1[kLanes], a2[kLanes];
    double s1[kLanes], s2[kLanes];
};

// From its position on, a lane's low-pass sections take these coefficients:
// the three sections of a slot's shared design, read for their coefficients.
struct LowPassChange {
    int position;
    int lane;
    const Biquad* sections;
    bool symmetric;  // the design's short form holds
};

// Per lane, whether a stage leaves the signal as it is: all bits set for yes.
struct alignas(16) PassMask {
    std::uint32_t lane[kLanes];
};

struct alignas(32) LaneGroup {
    SectionLanes hp[2];
    SectionLanes lp[3];
    alignas(16) float hpMix[kLanes];
    alignas(16) float drive[kLanes];
    alignas(16) float lpMix[kLanes];
    PassMask hpPass, drivePass, lpPass;
    // Every filtering lane's sections (and every low-pass change) have the
    // designs' symmetric form: b2 = b0, b1 = -2 b0 (high-pass), 2 b0 (low-pass).
    bool hpSymmetric, lpSymmetric;
    // Every lane's gains equal their targets, finite and not negative zero,
    // so a step of the one-pole leaves them as they are.
    bool gainsSettled;
    // Set by the filter each piece: the gains were settled, so outLeft holds
    // the signal before them, outRight is not written, and whoever reads the
    // rows takes the products with gainLeft and gainRight (the same bits).
    bool gainsLater;
    alignas(16) float gainLeft[kLanes], gainRight[kLanes], targetLeft[kLanes], targetRight[kLanes], gainCoef[kLanes];
    LowPassChange changes[kMaxLowPassChanges];
    int changeCount;
    // Some lane's low-pass mix ramps in the piece: frame by frame, each
    // lane's mix after its step and whether it holds (passes the input,
    // its states left as they were). Rare events: states set to the steady
    // state of the input (reset) or kept from where a hold begins.
    bool lpRamps;
    alignas(32) float lpRampMix[kPieceFrames][kLanes];
    PassMask lpHold[kPieceFrames];
    std::uint64_t lpEvents;  // bit i: some lane resets or begins to hold at frame i; the next two rows hold only there
    alignas(32) std::uint64_t lpReset[kPieceFrames][kLanes];
    alignas(32) std::uint64_t lpHoldBegins[kPieceFrames][kLanes];
    alignas(32) std::uint64_t lpHoldsAtEnd[kLanes];
    // Sample-major: [frame][lane].
    alignas(32) float x[kPieceFrames][kLanes];
    alignas(32) float envelope[kPieceFrames][kLanes];
    alignas(32) double lfoOffset[kPieceFrames][kLanes];
    alignas(32) float outLeft[kPieceFrames][kLanes];
    alignas(32) float outRight[kPieceFrames][kLanes];
};

// A lane's output at frame i, whichever way the filter left the rows.
// Always inlined: both the AVX2 and the plain unit use them, and a shared
// out-of-line copy could be the AVX2 one.
[[gnu::always_inline]] inline float OutLeft(const LaneGroup& q, int i, int l) noexcept {
    return q.gainsLater ? q.gainLeft[l] * q.outLeft[i][l] : q.outLeft[i][l];
}
[[gnu::always_inline]] inline float OutRight(const LaneGroup& q, int i, int l) noexcept {
    return q.gainsLater ? q.gainRight[l] * q.outLeft[i][l] : q.outRight[i][l];
}

// The playback of four voices: position, envelope and LFO in double lanes.
// Masks are all bits set for yes. A lane's events (reaching the end or a
// loop boundary, an envelope stage ending, the voice stopping) are found by
// compare and left to the voice's own code.
struct alignas(32) ReadLanes {
    double position[kLanes], step[kLanes], glideRatio[kLanes];
    double upper[kLanes], lower[kLanes];  // an event once the position reaches either
    double loopEnd[kLanes], loopStart[kLanes], loopLength[kLanes], crossfade[kLanes];
    double lastIndex[kLanes], count[kLanes];
    std::uint64_t forward[kLanes], crossfades[kLanes], alive[kLanes], stopping[kLanes];
    double level[kLanes], attack[kLanes], release[kLanes];
    std::uint64_t attacking[kLanes], releasing[kLanes];
    double phase[kLanes], counter[kLanes], sine[kLanes], cosine[kLanes];
    double stepSine[kLanes], stepCosine[kLanes], increment[kLanes], depth[kLanes], delay[kLanes], inverseDelay[kLanes];
    std::uint64_t ownLfo[kLanes], lfoToLowPass[kLanes], delayed[kLanes];
    alignas(16) float sampleGain[kLanes];
    alignas(32) const float* samples[kLanes];
    // The slot LFO's frames of the piece for each lane; a lane on its own
    // LFO (or an empty one) points at steady frames, and moves no pitch.
    const LfoPoint* slotLfo[kLanes];
    // Over the piece: the most the slot LFO multiplies a lane's step by (1
    // on its own LFO), and whether it moves the pitch at all.
    double maxPitch[kLanes];
    bool pitchMoves[kLanes];
    int quietFrames;  // of the run, set by the read kernel: no event can fall in them
    int wrapFrames;   // of the run, set by the read kernel: no own LFO phase wraps in them
    // Of the run, set by the read kernel: the step from a lane's position to
    // its loop's other side where it may fade in the run, else 0.
    alignas(32) double otherShift[kLanes];
    // The frames whose low-pass offsets are read later, one bit each: the
    // lanes' re-evaluations with the LFO on the low-pass, and the piece's
    // last. The others are left as they were.
    std::uint64_t offsetFrames;
    // Where each frame goes for the later stages: the group's own rows.
    float (*x)[kLanes];
    float (*envelope)[kLanes];
    double (*lfoOffset)[kLanes];
};

// The kernels of a piece of n frames, every lane of which holds n frames.
struct LaneKernels {
    // Frames from begin on until one where some lane has an event: that
    // frame is rendered for the other lanes, events gets the lanes' bits and
    // the frame is returned; n when none has.
    int (*read)(ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept;
    // Over count groups (in any order it leaves them): high-pass sections
    // and mix, drive, low-pass sections and mix (changes applied in order),
    // then gains into outLeft and outRight.
    void (*filter)(LaneGroup** groups, int count, int n) noexcept;
    // Count groups' outLeft and outRight added into their lanes' busses
    // (kLanes a group in busLeft and busRight), each bus sample taking the
    // groups and their lanes in order, left before right; a lane with one
    // channel passes the same pointer twice.
    void (*addGroups)(const LaneGroup* const* groups, int count, float* const* busLeft, float* const* busRight,
                      int n) noexcept;
};

const LaneKernels& ScalarLaneKernels() noexcept;
// Only where the processor has AVX2.
const LaneKernels& Avx2LaneKernels() noexcept;
bool ProcessorHasAvx2() noexcept;

}  // namespace zelk
