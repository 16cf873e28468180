// The filter and gain stages over lane groups, written once for any lane
// type O (see voice_stages.h). The arithmetic is the voice's own, step for
// step: the same products, sums and conversions in the same order.
//
// Each section runs over the whole piece for several groups at once, so
// its states stay in registers and the groups' recurrences overlap. Every
// section's output is rounded to float anyway, so a section hands its
// frames to the next through float rows without changing a bit. The mixes,
// the drive and the gains ride on the last section's pass.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/sampler/voice_lanes.h"

namespace zelk::stages {

// Groups whose sections run in one pass: enough to cover a section's
// recurrence, few enough that their states stay in registers.
inline constexpr int kMaxInFlight = 4;

using Rows = float (*)[kLanes];

template <class O>
struct SectionState {
    typename O::D s1, s2;
};

// How a section's b1 and b2 are read: from the lanes, or, for a section
// whose design has b2 = b0 and b1 = 2 b0 (low-pass) or -2 b0 (high-pass),
// from b0 * x alone. Doubling and negating are exact, so every form gives
// the products of the first bit for bit, with one multiply fewer. The
// doubling stays a multiply, which leaves the adds (that the conversions
// share) one fewer.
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
        const D middle = O::Multiplier(kForm == Form::kLowPass ? 2.0 : -2.0) * t;
        st.s1 = middle - O::LoadD(q.a1) * y + st.s2;
        st.s2 = t - O::LoadD(q.a2) * y;
        return y;
    }
}

template <class O>
inline void ApplyLowPassChange(SectionLanes& s, const LowPassChange& c, int k) noexcept {
    const Biquad& d = c.sections[k];
    s.b0[c.lane] = d.b0;
    s.b1[c.lane] = d.b1;
    s.b2[c.lane] = d.b2;
    s.a1[c.lane] = d.a1;
    s.a2[c.lane] = d.a2;
}

// A ramp's rare events at frame i of a group: the states of the lanes that
// begin to hold are kept in the sections' own states (a holding lane's
// sections run on, unread, and take the kept states back at the end; the
// pass writes its states there only then), those of the lanes that reset
// become the steady state of the stage's input, as Biquad::SetSteadyState.
template <class O, int K>
void RampEvent(const LaneGroup& q, int i, SectionLanes* const* sec, SectionState<O>* st) noexcept {
    using D = typename O::D;
    const D x = O::Widen(O::LoadF(q.x[i]));
    const typename O::DM reset = O::LoadDM(q.lpReset[i]), begins = O::LoadDM(q.lpHoldBegins[i]);
    for (int k = 0; k < K; ++k) {
        SectionLanes& s = *sec[k];
        O::StoreD(s.s1, O::SelectD(begins, st[k].s1, O::LoadD(s.s1)));
        O::StoreD(s.s2, O::SelectD(begins, st[k].s2, O::LoadD(s.s2)));
        const D b1 = O::LoadD(s.b1), b2 = O::LoadD(s.b2), a1 = O::LoadD(s.a1), a2 = O::LoadD(s.a2);
        st[k].s1 = O::SelectD(reset, (b1 + b2 - a1 - a2) * x, st[k].s1);
        st[k].s2 = O::SelectD(reset, (b2 - a2) * x, st[k].s2);
    }
}

// Where a pass's output goes, frame by frame: Take(g, i, y) with section
// output y of group g at frame i. Begin and End bracket the pass.
template <class O, int G>
struct ToRows {
    Rows out[G];
    void Begin(LaneGroup* const*, int) noexcept {}
    void Take(int g, int i, const typename O::F& y) noexcept { O::StoreF(out[g][i], y); }
    void End(LaneGroup* const*, int) noexcept {}
};

// K sections from the first on (of the high-pass or the low-pass), one
// after the other in each frame, over n frames of G groups, from src into
// the sink. The low-pass coefficients change at the changes' positions; a
// pass applies its own sections of every change. With kRamp, each lane
// follows the group's ramp rows: states set to the steady state of the
// stage's input first, or left as they were while the lane holds.
template <class O, int G, int K, Form kForm, bool kLow, class Sink, bool kRamp = false>
void SectionPass(LaneGroup* const* groups, int first, Rows const* src, Sink& sink, int n) noexcept {
    SectionLanes* sec[G][K];
    SectionState<O> st[G][K];
    int next[G];
    Rows in[G];
    for (int g = 0; g < G; ++g) {
        in[g] = src[g];
        for (int k = 0; k < K; ++k) {
            sec[g][k] = kLow ? &groups[g]->lp[first + k] : &groups[g]->hp[first + k];
            st[g][k].s1 = O::LoadD(sec[g][k]->s1);
            st[g][k].s2 = O::LoadD(sec[g][k]->s2);
        }
        next[g] = 0;
    }
    // The ramp events still ahead, one bit a frame.
    std::uint64_t events[kRamp ? G : 1] = {};
    if constexpr (kRamp)
        for (int g = 0; g < G; ++g) events[g] = groups[g]->lpRamps ? groups[g]->lpEvents : 0;
    sink.Begin(groups, n);
    int i = 0;
    while (i < n) {
        // Up to the next change or ramp event of any group, every
        // coefficient holds and no state is set.
        int end = n;
        if constexpr (kLow) {
            for (int g = 0; g < G; ++g) {
                const LaneGroup& q = *groups[g];
                for (; next[g] < q.changeCount && q.changes[next[g]].position <= i; ++next[g])
                    for (int k = 0; k < K; ++k) ApplyLowPassChange<O>(*sec[g][k], q.changes[next[g]], first + k);
                if (next[g] < q.changeCount && q.changes[next[g]].position < end) end = q.changes[next[g]].position;
            }
        }
        if constexpr (kRamp)
            for (int g = 0; g < G; ++g) {
                if (events[g] >> i & 1u) {  // after the frame's changes: the steady state is of its design
                    RampEvent<O, K>(*groups[g], i, sec[g], st[g]);
                    events[g] &= events[g] - 1;  // bits below i are gone already
                }
                if (events[g] != 0) end = std::min(end, std::countr_zero(events[g]));
            }
        for (; i < end; ++i)
            for (int g = 0; g < G; ++g) {
                typename O::F y = O::LoadF(in[g][i]);
                for (int k = 0; k < K; ++k) y = O::Narrow(RunSection<O, kForm>(*sec[g][k], st[g][k], O::Widen(y)));
                sink.Take(g, i, y);
            }
    }
    sink.End(groups, n);
    for (int g = 0; g < G; ++g)
        for (int k = 0; k < K; ++k) {
            if (kRamp && groups[g]->lpRamps) {
                const typename O::DM holds = O::LoadDM(groups[g]->lpHoldsAtEnd);
                st[g][k].s1 = O::SelectD(holds, O::LoadD(sec[g][k]->s1), st[g][k].s1);
                st[g][k].s2 = O::SelectD(holds, O::LoadD(sec[g][k]->s2), st[g][k].s2);
            }
            O::StoreD(sec[g][k]->s1, st[g][k].s1);
            O::StoreD(sec[g][k]->s2, st[g][k].s2);
        }
}

// Sections run one after the other in each frame for G groups: all of a
// filter's where the groups are too few to overlap their recurrences, so
// the sections of successive frames overlap instead; else one per pass
// (chaining two for three groups measured slower).
template <int G, int kSections>
inline constexpr int kChained = G <= 2 ? kSections : 1;

// Groups that pass the signal through a stage in every lane.
inline bool Passes(const PassMask& m) noexcept { return (m.lane[0] & m.lane[1] & m.lane[2] & m.lane[3]) != 0; }

template <int G>
bool AllSet(LaneGroup* const* g, bool LaneGroup::*flag) noexcept {
    for (int k = 0; k < G; ++k)
        if (!(g[k]->*flag)) return false;
    return true;
}

// in + (y - in) * mix, or the input where a lane passes the stage. Where
// every lane filters at full mix, the product by one and the select leave
// every bit as it is, so kPlain skips them.
template <class O, bool kPlain>
inline typename O::F Mixed(const typename O::M& pass, const typename O::F& mix, const typename O::F& in,
                           const typename O::F& y) noexcept {
    if constexpr (kPlain)
        return in + (y - in);
    else
        return O::Select(pass, in, in + (y - in) * mix);
}

// Which lanes of a block drive: none, all, or some.
enum class Drive { kNone, kAll, kSome };

// The high-pass mix and the drive, into x.
template <class O, int G, bool kPlain, Drive kDrive>
struct HighPassOut {
    using F = typename O::F;
    F mix[G], drive[G];
    typename O::M pass[G], drivePass[G];
    Rows x[G];
    void Begin(LaneGroup* const* groups, int) noexcept {
        for (int g = 0; g < G; ++g) {
            mix[g] = O::LoadF(groups[g]->hpMix);
            drive[g] = O::LoadF(groups[g]->drive);
            pass[g] = O::LoadM(groups[g]->hpPass);
            drivePass[g] = O::LoadM(groups[g]->drivePass);
            x[g] = groups[g]->x;
        }
    }
    void Take(int g, int i, const F& y) noexcept {
        const F mixed = Mixed<O, kPlain>(pass[g], mix[g], O::LoadF(x[g][i]), y);
        if constexpr (kDrive == Drive::kNone)
            O::StoreF(x[g][i], mixed);
        else if constexpr (kDrive == Drive::kAll)
            O::StoreF(x[g][i], O::ClampUnit(drive[g] * mixed));
        else
            O::StoreF(x[g][i], O::Select(drivePass[g], mixed, O::ClampUnit(drive[g] * mixed)));
    }
    void End(LaneGroup* const*, int) noexcept {}
};

// The low-pass mix, the envelope and the gains, into outLeft and outRight.
// Settled gains would step by zero, so only their products remain, and
// those the bus adds take (gainsLater): one row written, not two.
template <class O, int G, bool kPlain, bool kSettled, bool kRamp = false>
struct LowPassOut {
    using F = typename O::F;
    F mix[G], left[G], right[G];
    typename O::M pass[G];
    LaneGroup* q[G];
    void Begin(LaneGroup* const* groups, int) noexcept {
        for (int g = 0; g < G; ++g) {
            q[g] = groups[g];
            mix[g] = O::LoadF(q[g]->lpMix);
            pass[g] = O::LoadM(q[g]->lpPass);
            left[g] = O::LoadF(q[g]->gainLeft);
            right[g] = O::LoadF(q[g]->gainRight);
            q[g]->gainsLater = kSettled;
        }
    }
    void Take(int g, int i, const F& y) noexcept {
        LaneGroup& r = *q[g];
        const F in = O::LoadF(r.x[i]);
        F mixed;
        if (kRamp && r.lpRamps)
            mixed = O::Select(O::LoadM(r.lpHold[i]), in, in + (y - in) * O::LoadF(r.lpRampMix[i]));
        else
            mixed = Mixed<O, kPlain>(pass[g], mix[g], in, y);
        if constexpr (!kSettled) {
            const F coef = O::LoadF(r.gainCoef);
            left[g] = left[g] + (O::LoadF(r.targetLeft) - left[g]) * coef;
            right[g] = right[g] + (O::LoadF(r.targetRight) - right[g]) * coef;
        }
        const F b = O::LoadF(r.envelope[i]) * mixed;
        if constexpr (kSettled) {
            O::StoreF(r.outLeft[i], b);
        } else {
            O::StoreF(r.outLeft[i], left[g] * b);
            O::StoreF(r.outRight[i], right[g] * b);
        }
    }
    void End(LaneGroup* const*, int) noexcept {
        if constexpr (!kSettled)
            for (int g = 0; g < G; ++g) {
                O::StoreF(q[g]->gainLeft, left[g]);
                O::StoreF(q[g]->gainRight, right[g]);
            }
    }
};

// Every lane of the G groups filters at full mix.
template <int G>
bool PlainMix(LaneGroup* const* groups, PassMask LaneGroup::*pass, float (LaneGroup::*mix)[kLanes]) noexcept {
    for (int g = 0; g < G; ++g)
        for (int l = 0; l < kLanes; ++l)
            if ((groups[g]->*pass).lane[l] != 0u || (groups[g]->*mix)[l] != 1.0f) return false;
    return true;
}

template <int G>
Drive BlockDrive(LaneGroup* const* groups) noexcept {
    bool any = false, all = true;
    for (int g = 0; g < G; ++g)
        for (int l = 0; l < kLanes; ++l) {
            const bool passes = groups[g]->drivePass.lane[l] != 0u;
            any = any || !passes;
            all = all && !passes;
        }
    return all ? Drive::kAll : (any ? Drive::kSome : Drive::kNone);
}

// The high-pass's last K sections with its mix and drive.
template <class O, int G, int K, Form kForm, bool kPlain>
void HighPassLast(LaneGroup* const* groups, Rows const* src, int n) noexcept {
    switch (BlockDrive<G>(groups)) {
        case Drive::kNone: {
            HighPassOut<O, G, kPlain, Drive::kNone> out;
            return SectionPass<O, G, K, kForm, false>(groups, 2 - K, src, out, n);
        }
        case Drive::kAll: {
            HighPassOut<O, G, kPlain, Drive::kAll> out;
            return SectionPass<O, G, K, kForm, false>(groups, 2 - K, src, out, n);
        }
        case Drive::kSome: {
            HighPassOut<O, G, kPlain, Drive::kSome> out;
            return SectionPass<O, G, K, kForm, false>(groups, 2 - K, src, out, n);
        }
    }
}

// Both high-pass sections, then the mix and the drive, for G groups.
template <class O, int G, Form kForm>
void HighPassPasses(LaneGroup* const* groups, int n) noexcept {
    constexpr int K = kChained<G, 2>;
    alignas(32) float rows[G][K == 2 ? 1 : kPieceFrames][kLanes];
    Rows src[G], mid[G];
    ToRows<O, G> toRows;
    for (int g = 0; g < G; ++g) {
        src[g] = groups[g]->x;
        mid[g] = toRows.out[g] = K == 2 ? src[g] : rows[g];
    }
    if constexpr (K == 1) SectionPass<O, G, 1, kForm, false>(groups, 0, src, toRows, n);
    if (PlainMix<G>(groups, &LaneGroup::hpPass, &LaneGroup::hpMix))
        HighPassLast<O, G, K, kForm, true>(groups, mid, n);
    else
        HighPassLast<O, G, K, kForm, false>(groups, mid, n);
}

// The low-pass's last K sections with its mix and the gains.
template <class O, int G, int K, Form kForm, bool kPlain, bool kRamp>
void LowPassLast(LaneGroup* const* groups, Rows const* src, int n) noexcept {
    if (AllSet<G>(groups, &LaneGroup::gainsSettled)) {
        LowPassOut<O, G, kPlain, true, kRamp> out;
        SectionPass<O, G, K, kForm, true, decltype(out), kRamp>(groups, 3 - K, src, out, n);
    } else {
        LowPassOut<O, G, kPlain, false, kRamp> out;
        SectionPass<O, G, K, kForm, true, decltype(out), kRamp>(groups, 3 - K, src, out, n);
    }
}

// The three low-pass sections, then the mix and the gains, for G groups;
// with kRamp, groups where some lane's mix ramps.
template <class O, int G, Form kForm, bool kRamp>
void LowPassPasses(LaneGroup* const* groups, int n) noexcept {
    constexpr int K = kChained<G, 3>;
    alignas(32) float rows[G][K == 3 ? 1 : kPieceFrames][kLanes];
    Rows src[G], mid[G];
    ToRows<O, G> toRows;
    for (int g = 0; g < G; ++g) {
        src[g] = groups[g]->x;
        mid[g] = toRows.out[g] = K == 3 ? src[g] : rows[g];
    }
    for (int k = 0; k < 3 - K; ++k)
        SectionPass<O, G, 1, kForm, true, ToRows<O, G>, kRamp>(groups, k, k == 0 ? src : mid, toRows, n);
    if (kRamp)
        LowPassLast<O, G, K, kForm, false, kRamp>(groups, mid, n);
    else if (PlainMix<G>(groups, &LaneGroup::lpPass, &LaneGroup::lpMix))
        LowPassLast<O, G, K, kForm, true, kRamp>(groups, mid, n);
    else
        LowPassLast<O, G, K, kForm, false, kRamp>(groups, mid, n);
}

template <class O, int G>
struct HighPassStage {
    static void Run(LaneGroup* const* g, int n) noexcept {
        if (AllSet<G>(g, &LaneGroup::hpSymmetric))
            HighPassPasses<O, G, Form::kHighPass>(g, n);
        else
            HighPassPasses<O, G, Form::kGeneral>(g, n);
    }
};

template <class O, int G, bool kRamp>
struct LowPassOf {
    static void Run(LaneGroup* const* g, int n) noexcept {
        if (AllSet<G>(g, &LaneGroup::lpSymmetric))
            LowPassPasses<O, G, Form::kLowPass, kRamp>(g, n);
        else
            LowPassPasses<O, G, Form::kGeneral, kRamp>(g, n);
    }
};

// Groups where some lane's mix ramps take their rows; the others in their
// block run as they would without.
template <class O, int G>
struct LowPassStage {
    static void Run(LaneGroup* const* g, int n) noexcept {
        for (int k = 0; k < G; ++k)
            if (g[k]->lpRamps) return LowPassOf<O, G, true>::Run(g, n);
        LowPassOf<O, G, false>::Run(g, n);
    }
};

template <template <class, int> class Stage, class O, int G>
void RunBlock(LaneGroup* const* groups, int size, int n) noexcept {
    if constexpr (G > 1)
        if (size < G) return RunBlock<Stage, O, G - 1>(groups, size, n);
    Stage<O, G>::Run(groups, n);
}

// Runs Stage over count groups in blocks of as even sizes as kMaxInFlight
// allows, so no block is left with a lone group's bare recurrence.
template <template <class, int> class Stage, class O>
void InBlocks(LaneGroup* const* groups, int count, int n) noexcept {
    const int blocks = (count + kMaxInFlight - 1) / kMaxInFlight;
    for (int b = 0, g = 0; b < blocks; ++b) {
        const int size = (count - g) / (blocks - b);
        RunBlock<Stage, O, kMaxInFlight>(groups + g, size, n);
        g += size;
    }
}

template <class O>
void DriveRows(LaneGroup& q, int n) noexcept {
    using F = typename O::F;
    const F drive = O::LoadF(q.drive);
    const typename O::M pass = O::LoadM(q.drivePass);
    for (int i = 0; i < n; ++i) {
        const F in = O::LoadF(q.x[i]);
        O::StoreF(q.x[i], O::Select(pass, in, O::ClampUnit(drive * in)));
    }
}

// Gains alone, for a group whose low-pass passes in every lane.
template <class O>
void GainRows(LaneGroup& q, int n) noexcept {
    using F = typename O::F;
    F left = O::LoadF(q.gainLeft), right = O::LoadF(q.gainRight);
    const F targetLeft = O::LoadF(q.targetLeft), targetRight = O::LoadF(q.targetRight), coef = O::LoadF(q.gainCoef);
    q.gainsLater = q.gainsSettled;
    if (q.gainsLater) {
        for (int i = 0; i < n; ++i) O::StoreF(q.outLeft[i], O::LoadF(q.envelope[i]) * O::LoadF(q.x[i]));
        return;
    }
    for (int i = 0; i < n; ++i) {
        left = left + (targetLeft - left) * coef;
        right = right + (targetRight - right) * coef;
        const F b = O::LoadF(q.envelope[i]) * O::LoadF(q.x[i]);
        O::StoreF(q.outLeft[i], left * b);
        O::StoreF(q.outRight[i], right * b);
    }
    O::StoreF(q.gainLeft, left);
    O::StoreF(q.gainRight, right);
}

// Moves the groups that meet the test to the front; their count.
template <class Test>
inline int Front(LaneGroup** groups, int count, Test test) noexcept {
    int front = 0;
    for (int g = 0; g < count; ++g) {
        if (!test(*groups[g])) continue;
        LaneGroup* const moved = groups[g];
        groups[g] = groups[front];
        groups[front++] = moved;
    }
    return front;
}

// Every stage of the piece over count groups, whose order it may change.
// A stage passing the signal in all four lanes of a group is skipped
// there: its output would be its input, and a passing lane's states are
// never taken back.
template <class O>
void FilterAll(LaneGroup** groups, int count, int n) noexcept {
    const int high = Front(groups, count, [](const LaneGroup& q) { return !Passes(q.hpPass); });
    InBlocks<HighPassStage, O>(groups, high, n);
    for (int g = high; g < count; ++g)
        if (!Passes(groups[g]->drivePass)) DriveRows<O>(*groups[g], n);
    const int low = Front(groups, count, [](const LaneGroup& q) { return !Passes(q.lpPass); });
    // Ramping groups last, so they share as few blocks as may be.
    Front(groups, low, [](const LaneGroup& q) { return !q.lpRamps; });
    InBlocks<LowPassStage, O>(groups, low, n);
    for (int g = low; g < count; ++g) GainRows<O>(*groups[g], n);
}

}  // namespace zelk::stages
