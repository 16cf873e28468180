// The stage kernels over lane groups, written once for any lane type O:
// O::D holds four doubles, O::F four floats, O::M four lane masks. Each
// translation unit that includes this gives its own O, so an instruction
// set's kernels stay inside the unit built for it. O::DM masks double lanes. The arithmetic is the
// voice's own, step for step: the same products, sums and conversions in
// the same order, so every lane type gives the same bits.
#pragma once

#include <cstdint>

#include "engine/sampler/voice_lanes.h"

namespace zelk::stages {

// Groups run in blocks of up to this many, their states kept in registers
// and their recurrences overlapping.
inline constexpr int kInterleave = 3;

template <class O>
struct SectionState {
    typename O::D s1, s2;
};

// How a section's b1 and b2 are read: from the lanes, or, for a section
// whose design has b2 = b0 and b1 = 2 b0 (low-pass) or -2 b0 (high-pass),
// from b0 * x alone. Doubling and negating are exact, so every form gives
// the products of the first bit for bit, with two multiplies fewer.
enum class Form { kGeneral, kLowPass, kHighPass };

template <class O, Form kForm = Form::kGeneral>
inline typename O::D RunSection(const SectionLanes& q, SectionState<O>& st, typename O::D x) noexcept {
    using D = typename O::D;
    if constexpr (kForm == Form::kGeneral) {
        const D y = O::LoadD(q.b0) * x + st.s1;
        st.s1 = O::LoadD(q.b1) * x - O::LoadD(q.a1) * y + st.s2;
        st.s2 = O::LoadD(q.b2) * x - O::LoadD(q.a2) * y;
        return y;
    } else {
        const D t = O::LoadD(q.b0) * x;
        const D y = t + st.s1;
        const D middle = kForm == Form::kLowPass ? t + t : O::Set(-2.0) * t;
        st.s1 = middle - O::LoadD(q.a1) * y + st.s2;
        st.s2 = t - O::LoadD(q.a2) * y;
        return y;
    }
}

template <class O>
inline void LoadState(const SectionLanes& q, SectionState<O>& st) noexcept {
    st.s1 = O::LoadD(q.s1);
    st.s2 = O::LoadD(q.s2);
}

template <class O>
inline void StoreState(SectionLanes& q, const SectionState<O>& st) noexcept {
    O::StoreD(q.s1, st.s1);
    O::StoreD(q.s2, st.s2);
}

template <class O, int G, Form kForm>
void HighPassBlock(LaneGroup* const* groups, int n) noexcept {
    using F = typename O::F;
    SectionState<O> st[G][2];
    F mix[G];
    typename O::M pass[G];
    for (int g = 0; g < G; ++g) {
        for (int k = 0; k < 2; ++k) LoadState<O>(groups[g]->hp[k], st[g][k]);
        mix[g] = O::LoadF(groups[g]->hpMix);
        pass[g] = O::LoadM(groups[g]->hpPass);
    }
    for (int i = 0; i < n; ++i) {
        for (int g = 0; g < G; ++g) {
            LaneGroup& q = *groups[g];
            const F in = O::LoadF(q.x[i]);
            F y = O::Narrow(RunSection<O, kForm>(q.hp[0], st[g][0], O::Widen(in)));
            y = O::Narrow(RunSection<O, kForm>(q.hp[1], st[g][1], O::Widen(y)));
            O::StoreF(q.x[i], O::Select(pass[g], in, in + (y - in) * mix[g]));
        }
    }
    for (int g = 0; g < G; ++g)
        for (int k = 0; k < 2; ++k) StoreState<O>(groups[g]->hp[k], st[g][k]);
}

template <class O>
inline void ApplyLowPassChange(LaneGroup& q, const LowPassChange& c) noexcept {
    for (int k = 0; k < 3; ++k) {
        const Biquad& d = c.sections[k];
        SectionLanes& s = q.lp[k];
        s.b0[c.lane] = d.b0;
        s.b1[c.lane] = d.b1;
        s.b2[c.lane] = d.b2;
        s.a1[c.lane] = d.a1;
        s.a2[c.lane] = d.a2;
    }
}

template <class O, int G, Form kForm>
void LowPassBlock(LaneGroup* const* groups, int n) noexcept {
    using F = typename O::F;
    SectionState<O> st[G][3];
    F mix[G];
    typename O::M pass[G];
    int next[G];
    for (int g = 0; g < G; ++g) {
        for (int k = 0; k < 3; ++k) LoadState<O>(groups[g]->lp[k], st[g][k]);
        mix[g] = O::LoadF(groups[g]->lpMix);
        pass[g] = O::LoadM(groups[g]->lpPass);
        next[g] = 0;
    }
    int i = 0;
    while (i < n) {
        // Up to the next change of any group, every coefficient holds.
        int end = n;
        for (int g = 0; g < G; ++g) {
            LaneGroup& q = *groups[g];
            while (next[g] < q.changeCount && q.changes[next[g]].position <= i)
                ApplyLowPassChange<O>(q, q.changes[next[g]++]);
            if (next[g] < q.changeCount && q.changes[next[g]].position < end) end = q.changes[next[g]].position;
        }
        for (; i < end; ++i) {
            for (int g = 0; g < G; ++g) {
                LaneGroup& q = *groups[g];
                const F in = O::LoadF(q.x[i]);
                F y = O::Narrow(RunSection<O, kForm>(q.lp[0], st[g][0], O::Widen(in)));
                y = O::Narrow(RunSection<O, kForm>(q.lp[1], st[g][1], O::Widen(y)));
                y = O::Narrow(RunSection<O, kForm>(q.lp[2], st[g][2], O::Widen(y)));
                O::StoreF(q.x[i], O::Select(pass[g], in, in + (y - in) * mix[g]));
            }
        }
    }
    for (int g = 0; g < G; ++g)
        for (int k = 0; k < 3; ++k) StoreState<O>(groups[g]->lp[k], st[g][k]);
}

// Groups whose gains sit on their targets: the one-pole would add zero, so
// only the products remain.
template <class O, int G>
void SettledGainBlock(LaneGroup* const* groups, int n) noexcept {
    using F = typename O::F;
    for (int g = 0; g < G; ++g) {
        LaneGroup& q = *groups[g];
        const F left = O::LoadF(q.gainLeft), right = O::LoadF(q.gainRight);
        for (int i = 0; i < n; ++i) {
            const F b = O::LoadF(q.envelope[i]) * O::LoadF(q.x[i]);
            O::StoreF(q.outLeft[i], left * b);
            O::StoreF(q.outRight[i], right * b);
        }
    }
}

template <class O, int G>
void GainBlock(LaneGroup* const* groups, int n) noexcept {
    using F = typename O::F;
    F left[G], right[G], targetLeft[G], targetRight[G], coef[G];
    for (int g = 0; g < G; ++g) {
        left[g] = O::LoadF(groups[g]->gainLeft);
        right[g] = O::LoadF(groups[g]->gainRight);
        targetLeft[g] = O::LoadF(groups[g]->targetLeft);
        targetRight[g] = O::LoadF(groups[g]->targetRight);
        coef[g] = O::LoadF(groups[g]->gainCoef);
    }
    for (int i = 0; i < n; ++i) {
        for (int g = 0; g < G; ++g) {
            LaneGroup& q = *groups[g];
            left[g] = left[g] + (targetLeft[g] - left[g]) * coef[g];
            right[g] = right[g] + (targetRight[g] - right[g]) * coef[g];
            const F b = O::LoadF(q.envelope[i]) * O::LoadF(q.x[i]);
            O::StoreF(q.outLeft[i], left[g] * b);
            O::StoreF(q.outRight[i], right[g] * b);
        }
    }
    for (int g = 0; g < G; ++g) {
        O::StoreF(groups[g]->gainLeft, left[g]);
        O::StoreF(groups[g]->gainRight, right[g]);
    }
}

// Playback of a group until a frame where some lane has an event. At such
// a frame the other lanes go on and the event lanes keep their state, for
// the voice's own code to render that frame.
// The flags drop what no lane of the group needs this piece: the voices'
// own LFOs, the LFO delay's fade, the crossfade window, a moving envelope.
template <class O, bool kOwnLfo, bool kFade, bool kCrossfade, bool kEnvelope>
int ReadRun(ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept {
    using D = typename O::D;
    using F = typename O::F;
    using DM = typename O::DM;
    const D zero = O::Set(0.0), one = O::Set(1.0), hundred = O::Set(100.0), minusHundred = O::Set(-100.0);
    const D count = O::LoadD(r.count), lastIndex = O::LoadD(r.lastIndex);
    const DM forward = O::LoadDM(r.forward), crossfades = O::LoadDM(r.crossfades), alive = O::LoadDM(r.alive);
    const DM attacking = O::LoadDM(r.attacking), releasing = O::LoadDM(r.releasing);
    const DM own = O::LoadDM(r.ownLfo), toLowPass = O::LoadDM(r.lfoToLowPass), delayed = O::LoadDM(r.delayed);
    const D step = O::LoadD(r.step), glide = O::LoadD(r.glideRatio), upper = O::LoadD(r.upper),
            lower = O::LoadD(r.lower);
    const D loopEnd = O::LoadD(r.loopEnd), loopStart = O::LoadD(r.loopStart), loopLength = O::LoadD(r.loopLength),
            crossfade = O::LoadD(r.crossfade);
    const D attack = O::LoadD(r.attack), release = O::LoadD(r.release);
    const D stepSine = O::LoadD(r.stepSine), stepCosine = O::LoadD(r.stepCosine), increment = O::LoadD(r.increment),
            depth = O::LoadD(r.depth), delay = O::LoadD(r.delay), inverseDelay = O::LoadD(r.inverseDelay);
    const F sampleGain = O::LoadF(r.sampleGain);
    D position = O::LoadD(r.position), level = O::LoadD(r.level);
    D phase = O::LoadD(r.phase), counter = O::LoadD(r.counter), sine = O::LoadD(r.sine), cosine = O::LoadD(r.cosine);
    // ReadSample's index: 0 below the start, the last sample from the count on.
    const auto index = [&](D p, std::int32_t* out) noexcept {
        D q = O::SelectD(O::Lt(p, zero), zero, p);
        q = O::SelectD(O::Ge(q, count), lastIndex, q);
        O::Truncate(q, out);
    };
    int i = begin;
    for (; i < n; ++i) {
        std::int32_t at[kLanes];
        index(position, at);
        alignas(16) float read[kLanes];
        for (int l = 0; l < kLanes; ++l) read[l] = r.samples[l][at[l]];
        F s = O::LoadF(read);
        if constexpr (kCrossfade) {
            const D d = O::SelectD(forward, loopEnd - position, position - loopStart);
            const DM window = O::And(crossfades, O::Lt(d, crossfade));
            if (O::Any(window)) {
                const D g1 = d / crossfade;
                index(O::SelectD(forward, position - loopLength, position + loopLength), at);
                alignas(16) float second[kLanes];
                for (int l = 0; l < kLanes; ++l) second[l] = r.samples[l][at[l]];
                const F faded = O::Narrow(g1) * s + O::Narrow(one - g1) * O::LoadF(second);
                s = O::Select(O::NarrowMask(window), faded, s);
            }
        }

        D nextPhase = phase, nextCounter = counter, nextSine = sine, nextCosine = cosine, ownOffset = zero;
        if constexpr (kOwnLfo) {
            nextPhase = phase + increment;
            nextPhase = O::SelectD(O::Ge(nextPhase, one), nextPhase - O::Floor(nextPhase), nextPhase);
            nextCounter = counter + one;
            nextSine = sine * stepCosine + cosine * stepSine;
            nextCosine = cosine * stepCosine - sine * stepSine;
            // Past the delay the fade is 1, and a product by 1 changes nothing.
            D w = sine * depth;
            if constexpr (kFade)
                w = w * O::SelectD(O::And(delayed, O::Lt(counter, delay)), counter * inverseDelay, one);
            ownOffset = O::SelectD(toLowPass, w, zero);
        }
        const D pitch = O::SelectD(own, one, O::LoadD(r.slotPitch[i]));
        D offset = O::SelectD(own, ownOffset, O::LoadD(r.slotOffset[i])) * hundred;
        offset =
            O::SelectD(O::Lt(offset, minusHundred), minusHundred, O::SelectD(O::Lt(hundred, offset), hundred, offset));
        O::StoreF(r.x[i], s * sampleGain);
        O::StoreF(r.envelope[i], O::Narrow(level));
        O::StoreD(r.lfoOffset[i], offset);

        const D nextPosition = position + pitch * glide * step;
        DM event = O::Or(O::LoadDM(r.stopping), O::Or(O::Ge(nextPosition, upper), O::Le(nextPosition, lower)));
        D nextLevel = level;
        if constexpr (kEnvelope) {
            const D attacked = level + attack, released = level - release;
            nextLevel = O::SelectD(attacking, attacked, O::SelectD(releasing, released, level));
            event =
                O::Or(event, O::Or(O::And(attacking, O::Ge(attacked, one)), O::And(releasing, O::Le(released, zero))));
        }
        event = O::And(alive, event);
        position = O::SelectD(event, position, nextPosition);
        if constexpr (kEnvelope) level = O::SelectD(event, level, nextLevel);
        if constexpr (kOwnLfo) {
            const DM moves = O::AndNot(event, own);
            phase = O::SelectD(moves, nextPhase, phase);
            counter = O::SelectD(moves, nextCounter, counter);
            sine = O::SelectD(moves, nextSine, sine);
            cosine = O::SelectD(moves, nextCosine, cosine);
        }
        if (O::Any(event)) {
            events = O::Bits(event);
            break;
        }
    }
    O::StoreD(r.position, position);
    O::StoreD(r.level, level);
    O::StoreD(r.phase, phase);
    O::StoreD(r.counter, counter);
    O::StoreD(r.sine, sine);
    O::StoreD(r.cosine, cosine);
    return i;
}

using ReadFunction = int (*)(ReadLanes&, int, int, std::uint32_t&) noexcept;

template <class O, bool... kSet>
ReadFunction PickRead(const bool* flags) noexcept {
    if constexpr (sizeof...(kSet) == 4) {
        return &ReadRun<O, kSet...>;
    } else {
        return flags[0] ? PickRead<O, kSet..., true>(flags + 1) : PickRead<O, kSet..., false>(flags + 1);
    }
}

template <class O>
int ReadUntilEvent(ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept {
    bool flags[4] = {false, false, false, false};
    for (int l = 0; l < kLanes; ++l) {
        if (r.alive[l] == 0) continue;
        const bool own = r.ownLfo[l] != 0;
        flags[0] = flags[0] || own;
        flags[1] = flags[1] || (own && r.delayed[l] != 0 && r.counter[l] < r.delay[l]);
        flags[2] = flags[2] || r.crossfades[l] != 0;
        flags[3] = flags[3] || r.attacking[l] != 0 || r.releasing[l] != 0;
    }
    return PickRead<O>(flags)(r, begin, n, events);
}

// Runs Block over count groups in blocks of kInterleave and a remainder.
template <template <class, int> class Block, class O>
void Interleaved(LaneGroup* const* groups, int count, int n) noexcept {
    int g = 0;
    for (; g + kInterleave <= count; g += kInterleave) Block<O, kInterleave>::Run(groups + g, n);
    if (count - g == 2) Block<O, 2>::Run(groups + g, n);
    if (count - g == 1) Block<O, 1>::Run(groups + g, n);
}

template <int G>
bool AllSet(LaneGroup* const* g, bool LaneGroup::*flag) noexcept {
    for (int k = 0; k < G; ++k)
        if (!(g[k]->*flag)) return false;
    return true;
}

template <class O, int G>
struct HighPassStage {
    static void Run(LaneGroup* const* g, int n) noexcept {
        if (AllSet<G>(g, &LaneGroup::hpSymmetric))
            HighPassBlock<O, G, Form::kHighPass>(g, n);
        else
            HighPassBlock<O, G, Form::kGeneral>(g, n);
    }
};
template <class O, int G>
struct LowPassStage {
    static void Run(LaneGroup* const* g, int n) noexcept {
        if (AllSet<G>(g, &LaneGroup::lpSymmetric))
            LowPassBlock<O, G, Form::kLowPass>(g, n);
        else
            LowPassBlock<O, G, Form::kGeneral>(g, n);
    }
};
template <class O, int G>
struct GainStage {
    static void Run(LaneGroup* const* g, int n) noexcept {
        if (AllSet<G>(g, &LaneGroup::gainsSettled))
            SettledGainBlock<O, G>(g, n);
        else
            GainBlock<O, G>(g, n);
    }
};

template <class O>
void DriveAll(LaneGroup* const* groups, int count, int n) noexcept {
    using F = typename O::F;
    for (int g = 0; g < count; ++g) {
        LaneGroup& q = *groups[g];
        const F drive = O::LoadF(q.drive);
        const typename O::M pass = O::LoadM(q.drivePass);
        for (int i = 0; i < n; ++i) {
            const F in = O::LoadF(q.x[i]);
            O::StoreF(q.x[i], O::Select(pass, in, O::ClampUnit(drive * in)));
        }
    }
}

template <class O>
constexpr LaneKernels MakeKernels() noexcept {
    return LaneKernels{
        [](ReadLanes& r, int begin, int n, std::uint32_t& events) noexcept {
            return ReadUntilEvent<O>(r, begin, n, events);
        },
        [](LaneGroup* const* g, int c, int n) noexcept { Interleaved<HighPassStage, O>(g, c, n); },
        [](LaneGroup* const* g, int c, int n) noexcept { DriveAll<O>(g, c, n); },
        [](LaneGroup* const* g, int c, int n) noexcept { Interleaved<LowPassStage, O>(g, c, n); },
        [](LaneGroup* const* g, int c, int n) noexcept { Interleaved<GainStage, O>(g, c, n); },
    };
}

}  // namespace zelk::stages
