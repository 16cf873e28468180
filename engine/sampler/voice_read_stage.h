// Playback over a lane group, written once for any lane type O (see
// voice_stages.h): positions, envelopes and LFOs stepped as the voice's own
// code steps them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/sampler/voice_lanes.h"

namespace zelk::stages {

// What no lane of a group needs for a run of frames: each flag off drops
// its work from every frame.
enum ReadFlag {
    kReadOwnLfo,     // a lane's own LFO steps its phase
    kReadRotate,     // a lane's own LFO moves its low-pass: its sine rotates
    kReadFade,       // the LFO delay's fade is under way
    kReadCrossfade,  // a lane may be inside the crossfade window
    kReadEnvelope,   // an envelope moves
    kReadClamp,      // a read may fall outside the sample
    kReadSlotLfo,    // a lane follows its slot's LFO
    kReadPitch,      // the slot LFO moves a lane's pitch
    kReadFlagCount
};

// The lanes' samples as ReadWithCrossfade reads them: truncated at the
// position, clamped into the sample (ReadSample), faded with the loop's
// other side inside the crossfade window.
template <class O>
struct SampleLanes {
    using D = typename O::D;
    using F = typename O::F;
    using DM = typename O::DM;
    D zero, one, count, lastIndex, otherShift;
    // The distance into the window is the sign-flipped position plus base:
    // end - p is -p + end, p - start is p + -start, each rounded once.
    D flip, base;
    // The window's width where the lane crossfades, else -infinity (no
    // distance is below it).
    D width;
    typename O::P samples;

    explicit SampleLanes(const ReadLanes& r) noexcept
        : zero(O::Set(0.0)),
          one(O::Set(1.0)),
          count(O::LoadD(r.count)),
          lastIndex(O::LoadD(r.lastIndex)),
          otherShift(O::LoadD(r.otherShift)),
          samples(O::LoadP(r.samples)) {
        const DM forward = O::LoadDM(r.forward);
        const D minusZero = O::Set(-0.0);
        flip = O::SelectD(forward, minusZero, zero);
        base = O::SelectD(forward, O::LoadD(r.loopEnd), O::FlipSign(O::LoadD(r.loopStart), minusZero));
        width = O::SelectD(O::LoadDM(r.crossfades), O::LoadD(r.crossfade),
                           O::Set(-std::numeric_limits<double>::infinity()));
    }
    F At(D p, bool clamp) const noexcept {
        if (clamp) {
            p = O::Max(zero, p);
            p = O::SelectD(O::Ge(p, count), lastIndex, p);
        }
        return O::Gather(samples, p);
    }
    DM Window(const D& position, D& d) const noexcept {
        d = O::FlipSign(position, flip) + base;
        return O::Lt(d, width);
    }
    // Some lane inside its window: it stays there until the loop wraps,
    // and the fade is only kept where a lane is inside, so a run that
    // begins so may fade every frame without asking.
    bool AnyInside(const D& position) const noexcept {
        D d;
        return O::Any(Window(position, d));
    }
    // Without kClamp both reads stay inside the sample: a lane that may
    // fade in the run reads its other side there, the others their own
    // sample again.
    template <bool kClamp, bool kCrossfade, bool kFadeAll = false>
    F Read(const D& position) const noexcept {
        F s = At(position, kClamp);
        if constexpr (kCrossfade) {
            D d;
            const DM window = Window(position, d);
            if (kFadeAll || O::Any(window)) {
                const D g1 = d / width;  // the width where a lane is inside
                const F second = At(position + otherShift, kClamp);
                const F faded = O::Narrow(g1) * s + O::Narrow(one - g1) * second;
                s = O::Select(O::NarrowMask(window), faded, s);
            }
        }
        return s;
    }
};

// The voices' own LFOs, stepped as VoiceLfo::Step steps them.
template <class O>
struct OwnLfoLanes {
    using D = typename O::D;
    using DM = typename O::DM;
    D phase, counter, sine, cosine;

    static OwnLfoLanes Load(const ReadLanes& r) noexcept {
        return {O::LoadD(r.phase), O::LoadD(r.counter), O::LoadD(r.sine), O::LoadD(r.cosine)};
    }
    void Store(ReadLanes& r) const noexcept {
        O::StoreD(r.phase, phase);
        O::StoreD(r.counter, counter);
        O::StoreD(r.sine, sine);
        O::StoreD(r.cosine, cosine);
    }
    // The lanes outside moves back where they were.
    void Keep(const DM& moves, const OwnLfoLanes& before) noexcept {
        phase = O::SelectD(moves, phase, before.phase);
        counter = O::SelectD(moves, counter, before.counter);
        sine = O::SelectD(moves, sine, before.sine);
        cosine = O::SelectD(moves, cosine, before.cosine);
    }
};

template <class O>
struct OwnLfoSteps {
    using D = typename O::D;
    using DM = typename O::DM;
    D zero, one, increment, stepSine, stepCosine, depth, delay, inverseDelay;
    DM toLowPass, delayed;

    explicit OwnLfoSteps(const ReadLanes& r) noexcept
        : zero(O::Set(0.0)),
          one(O::Set(1.0)),
          increment(O::LoadD(r.increment)),
          stepSine(O::LoadD(r.stepSine)),
          stepCosine(O::LoadD(r.stepCosine)),
          depth(O::LoadD(r.depth)),
          delay(O::LoadD(r.delay)),
          inverseDelay(O::LoadD(r.inverseDelay)),
          toLowPass(O::LoadDM(r.lfoToLowPass)),
          delayed(O::LoadDM(r.delayed)) {}
    // One frame: the next state into next. Without the fade the counter is
    // left to the caller; without the rotation the sine, which no lane
    // reads this render (the next one takes it from the phase again).
    // Before wrapEnd no lane's phase reaches 1, and the wrap is left out.
    template <bool kRotate, bool kFade>
    void Step(const OwnLfoLanes<O>& now, OwnLfoLanes<O>& next, bool wraps) const noexcept {
        next.phase = now.phase + increment;
        if (wraps) next.phase = O::SelectD(O::Ge(next.phase, one), next.phase - O::Floor(next.phase), next.phase);
        if constexpr (kRotate) {
            next.sine = now.sine * stepCosine + now.cosine * stepSine;
            next.cosine = now.cosine * stepCosine - now.sine * stepSine;
        }
        next.counter = now.counter;
        if constexpr (kFade) next.counter = now.counter + one;
    }
    // The frame's low-pass offset.
    template <bool kFade>
    D Offset(const OwnLfoLanes<O>& now) const noexcept {
        // Past the delay the fade is 1, and a product by 1 changes nothing.
        D w = now.sine * depth;
        if constexpr (kFade)
            w = w * O::SelectD(O::And(delayed, O::Lt(now.counter, delay)), now.counter * inverseDelay, one);
        return O::SelectD(toLowPass, w, zero);
    }
};

// Playback of a group until a frame where some lane has an event. At such
// a frame the other lanes go on and the event lanes keep their state, for
// the voice's own code to render that frame. Every lane steps every frame;
// the event frame alone keeps the event lanes (and, for the LFO, the lanes
// without one) where they were.
template <class O, bool kOwnLfo, bool kRotate, bool kFade, bool kCrossfade, bool kEnvelope, bool kClamp, bool kSlotLfo,
          bool kPitch>
int ReadRun(ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept {
    using D = typename O::D;
    using F = typename O::F;
    using DM = typename O::DM;
    const D zero = O::Set(0.0), one = O::Set(1.0), hundred = O::Set(100.0), minusHundred = O::Set(-100.0);
    const DM alive = O::LoadDM(r.alive), stopping = O::LoadDM(r.stopping), own = O::LoadDM(r.ownLfo);
    const DM attacking = O::LoadDM(r.attacking), releasing = O::LoadDM(r.releasing);
    const D step = O::LoadD(r.step), glide = O::LoadD(r.glideRatio), upper = O::LoadD(r.upper),
            lower = O::LoadD(r.lower);
    const D steady = glide * step;  // a pitch of 1 for every lane: 1 * glide is glide
    const D attack = O::LoadD(r.attack), release = O::LoadD(r.release);
    const F sampleGain = O::LoadF(r.sampleGain);
    const SampleLanes<O> samples(r);
    const OwnLfoSteps<O> lfoSteps(r);
    float(*const x)[kLanes] = r.x;
    float(*const envelope)[kLanes] = r.envelope;
    double(*const lfoOffset)[kLanes] = r.lfoOffset;
    const LfoPoint* const slotLfo[kLanes] = {r.slotLfo[0], r.slotLfo[1], r.slotLfo[2], r.slotLfo[3]};
    const auto slot = [&slotLfo](int i, double LfoPoint::*value) noexcept {
        return O::LoadLanes(&(slotLfo[0][i].*value), &(slotLfo[1][i].*value), &(slotLfo[2][i].*value),
                            &(slotLfo[3][i].*value));
    };
    const auto eventAt = [&](const D& nextPosition, const D& nextLevel) noexcept {
        DM event = O::Or(stopping, O::Or(O::Ge(nextPosition, upper), O::Le(nextPosition, lower)));
        if constexpr (kEnvelope) {
            const DM attackEnds = O::And(attacking, O::Ge(nextLevel, one));
            event = O::Or(event, O::Or(attackEnds, O::And(releasing, O::Le(nextLevel, zero))));
        }
        return O::And(alive, event);
    };
    D position = O::LoadD(r.position), level = O::LoadD(r.level);
    OwnLfoLanes<O> lfo = OwnLfoLanes<O>::Load(r);
    const int quietEnd = begin + r.quietFrames, wrapEnd = begin + r.wrapFrames;
    const std::uint64_t offsetFrames = r.offsetFrames;
    F held = O::Narrow(level);
    int i = begin;
    // Each lane's samples a piece ahead are asked for every eight frames
    // (a line holds 16, and steps are mostly under two): the next piece
    // then finds them in the cache.
    const D ahead = steady * O::Set(kPieceFrames);
    const auto prefetch = [&]() __attribute__((always_inline)) {
        O::Prefetch(samples.samples, O::Min(O::Max(position + ahead, zero), samples.lastIndex));
    };
    // One frame; false at an event, the lanes left as that frame leaves them.
    const auto frame = [&](int i, bool wraps, bool quiet, auto fadeAll) __attribute__((always_inline)) {
        const F s = samples.template Read<kClamp, kCrossfade, decltype(fadeAll)::value>(position);
        OwnLfoLanes<O> next = lfo;
        if constexpr (kOwnLfo) lfoSteps.template Step<kRotate, kFade>(lfo, next, wraps);
        if ((offsetFrames >> i & 1u) != 0) {
            D offset = zero;
            if constexpr (kRotate) offset = lfoSteps.template Offset<kFade>(lfo);
            if constexpr (kSlotLfo)
                offset = kOwnLfo ? O::SelectD(own, offset, slot(i, &LfoPoint::lowPassOffset))
                                 : slot(i, &LfoPoint::lowPassOffset);
            offset = offset * hundred;
            O::StoreD(lfoOffset[i], O::Min(hundred, O::Max(minusHundred, offset)));
        }
        O::StoreF(x[i], s * sampleGain);
        if constexpr (kEnvelope) held = O::Narrow(level);
        O::StoreF(envelope[i], held);

        D nextPosition = position + steady;
        if constexpr (kPitch)
            nextPosition = position + O::SelectD(own, one, slot(i, &LfoPoint::pitchRatio)) * glide * step;
        D nextLevel = level;
        if constexpr (kEnvelope) {
            const D attacked = level + attack, released = level - release;
            nextLevel = O::SelectD(attacking, attacked, O::SelectD(releasing, released, level));
        }
        if (quiet) {
            // No lane can reach an event before quietEnd.
        } else if (const DM event = eventAt(nextPosition, nextLevel); O::Any(event)) {
            events = O::Bits(event);
            position = O::SelectD(event, position, nextPosition);
            if constexpr (kEnvelope) level = O::SelectD(event, level, nextLevel);
            if constexpr (kOwnLfo) {
                // Counters are whole numbers: without the fade one sum is the frames' sums.
                if constexpr (!kFade) next.counter = lfo.counter + O::Set(static_cast<double>(i - begin + 1));
                if constexpr (!kFade) lfo.counter = lfo.counter + O::Set(static_cast<double>(i - begin));
                next.Keep(O::AndNot(event, own), lfo);
                lfo = next;
            }
            return false;
        }
        position = nextPosition;
        if constexpr (kEnvelope) level = nextLevel;
        if constexpr (kOwnLfo) lfo = next;
        return true;
    };
    // Four frames at a time while none can wrap or hold an event.
    const int plainEnd = std::min(n, std::min(quietEnd, wrapEnd));
    const auto blocks = [&](auto fadeAll) __attribute__((always_inline)) {
        for (; i + 4 <= plainEnd; i += 4) {
            if ((i & 4) == 0) prefetch();
            frame(i, false, true, fadeAll);
            frame(i + 1, false, true, fadeAll);
            frame(i + 2, false, true, fadeAll);
            frame(i + 3, false, true, fadeAll);
        }
    };
    if (kCrossfade && samples.AnyInside(position))
        blocks(std::true_type{});
    else
        blocks(std::false_type{});
    for (; i < n; ++i) {
        if ((i & 7) == 0) prefetch();
        if (!frame(i, i >= wrapEnd, i < quietEnd, std::false_type{})) break;
    }
    if constexpr (kOwnLfo && !kFade) {
        if (i >= n) lfo.counter = lfo.counter + O::Set(static_cast<double>(n - begin));
    }
    O::StoreD(r.position, position);
    O::StoreD(r.level, level);
    lfo.Store(r);
    return i;
}

using ReadFunction = int (*)(ReadLanes&, int, int, std::uint32_t&) noexcept;

// The kernel for a set of flags, one bit each. The rotation and the fade
// are the own LFO's, the pitch the slot LFO's: no variants for the one
// without the other.
template <class O, unsigned kBits>
constexpr ReadFunction ReadFor() noexcept {
    constexpr auto on = [](int flag) { return (kBits >> flag & 1u) != 0; };
    return &ReadRun < O, on(kReadOwnLfo), on(kReadOwnLfo) && on(kReadRotate), on(kReadOwnLfo) && on(kReadFade),
           on(kReadCrossfade), on(kReadEnvelope), on(kReadClamp), on(kReadSlotLfo),
           on(kReadSlotLfo) && on(kReadPitch) > ;
}

template <class O, unsigned... kBits>
constexpr std::array<ReadFunction, sizeof...(kBits)> ReadTable(std::integer_sequence<unsigned, kBits...>) noexcept {
    return {ReadFor<O, kBits>()...};
}

template <class O>
inline constexpr std::array<ReadFunction, 1u << kReadFlagCount> kReadKernels =
    ReadTable<O>(std::make_integer_sequence<unsigned, 1u << kReadFlagCount>{});

inline unsigned FlagBit(bool on, int flag) noexcept { return static_cast<unsigned>(on) << flag; }

// The least of four lanes.
template <class O>
double LeastLane(const typename O::D& a) noexcept {
    alignas(32) double v[kLanes];
    O::StoreD(v, a);
    return std::min(std::min(v[0], v[1]), std::min(v[2], v[3]));
}

// The frames of a run from its start in which no lane's own LFO phase can
// reach 1, so none wraps: a NaN or a step that does not move forward never
// wraps; the bound leaves room for the sums' rounding.
template <class O>
int WrapFreeFrames(const ReadLanes& r, int frames) noexcept {
    using D = typename O::D;
    const D zero = O::Set(0.0), phase = O::LoadD(r.phase), increment = O::LoadD(r.increment);
    const D room = O::Set(1.0 - 1e-9) - phase, most = O::Set(frames);
    const auto moves = O::And(O::Lt(zero, increment), O::Ge(phase, phase));
    const auto tight = O::AndNot(O::Lt(most * increment * O::Set(1.001), room), moves);
    const D k = O::Max(O::Floor(room / (increment * O::Set(1.001))), zero);
    return static_cast<int>(LeastLane<O>(O::SelectD(tight, k, most)));
}

// The flags of a run of frames, and its quiet frames (none can hold an
// event) into r. Every lane reads, alive or not, so the bounds cover them
// all; the comparisons are written so that a NaN keeps the work. A lane
// moves at most its step by the slot LFO's greatest pitch each frame; the
// spans leave room for the sums' rounding. Four lanes at a time.
template <class O>
unsigned PickReadFlags(ReadLanes& r, int frames) noexcept {
    using D = typename O::D;
    const D zero = O::Set(0.0), one = O::Set(1.0), most = O::Set(frames), p = O::LoadD(r.position);
    const D advance = O::Abs(O::LoadD(r.step) * O::LoadD(r.glideRatio)) * O::LoadD(r.maxPitch);
    const D reach = most * advance * O::Set(1.001);
    const D span = O::SelectD(O::Le(advance, zero), zero, reach + O::Set(1e-3));
    const auto forward = O::LoadDM(r.forward);
    const D count = O::LoadD(r.count);
    const D d = O::SelectD(forward, O::LoadD(r.loopEnd) - p, p - O::LoadD(r.loopStart));
    const auto mayFade = O::AndNot(O::Ge(d - span, O::LoadD(r.crossfade)), O::LoadDM(r.crossfades));
    const unsigned fades = O::Bits(mayFade);
    // The other side, p - length is p + -length, where a lane may fade;
    // the lane's own position where it cannot. Both reads inside the
    // sample over the run, or the clamp.
    const D loopLength = O::LoadD(r.loopLength);
    const D shift = O::SelectD(mayFade, O::SelectD(forward, zero - loopLength, loopLength), zero);
    O::StoreD(r.otherShift, shift);
    const D q = p + shift;
    const unsigned inside = O::Bits(O::And(O::And(O::Ge(p - span, zero), O::Lt(p + span, count)),
                                           O::And(O::Ge(q - span, zero), O::Lt(q + span, count))));
    const unsigned alive = O::Bits(O::LoadDM(r.alive)), slot = ~O::Bits(O::LoadDM(r.ownLfo)) & 0xFu;
    const unsigned own = alive & ~slot;
    const unsigned rotates = own & O::Bits(O::LoadDM(r.lfoToLowPass));
    const unsigned delays = own & O::Bits(O::And(O::LoadDM(r.delayed), O::Lt(O::LoadD(r.counter), O::LoadD(r.delay))));
    const unsigned moving = alive & O::Bits(O::Or(O::LoadDM(r.attacking), O::LoadDM(r.releasing)));
    const bool stops = (alive & O::Bits(O::LoadDM(r.stopping))) != 0;
    bool pitch = false;
    for (int l = 0; l < kLanes; ++l) pitch = pitch || ((slot >> l & 1u) != 0 && r.pitchMoves[l]);
    unsigned flags = FlagBit(inside != 0xFu, kReadClamp) | FlagBit(slot != 0, kReadSlotLfo) |
                     FlagBit(pitch, kReadPitch) | FlagBit(fades != 0, kReadCrossfade);
    flags |= FlagBit(own != 0, kReadOwnLfo) | FlagBit(rotates != 0, kReadRotate) | FlagBit(delays != 0, kReadFade) |
             FlagBit(moving != 0, kReadEnvelope);
    // To the boundary, less room for rounding; each alive lane's bound, the least of them.
    const D room = O::SelectD(forward, O::LoadD(r.upper) - p, p - O::LoadD(r.lower)) - O::Set(1e-2);
    const auto tight = O::AndNot(O::Lt(reach, room), O::LoadDM(r.alive));
    const D bound =
        O::SelectD(O::Lt(zero, advance), O::Max(O::Floor(room / (advance * O::Set(1.001))) - one, zero), zero);
    r.wrapFrames = WrapFreeFrames<O>(r, frames);
    // Moving envelopes and stops have their events at any frame.
    r.quietFrames = stops || moving != 0 ? 0 : static_cast<int>(LeastLane<O>(O::SelectD(tight, bound, most)));
    return flags;
}

template <class O>
int ReadUntilEvent(ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept {
    return kReadKernels<O>[PickReadFlags<O>(r, n - begin)](r, begin, n, events);
}

}  // namespace zelk::stages
