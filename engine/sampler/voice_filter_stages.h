// The filter and gain stages over lane groups, written once for any lane
// type O (see voice_stages.h). The arithmetic is the voice's own, step for
// step: the same products, sums and conversions in the same order.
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

}  // namespace zelk::stages
