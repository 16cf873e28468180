// Filling a lane group from its voices and handing the results back. A
// voice takes a lane with its high-pass either on at full mix or passing
// the signal through for the whole piece and its drive settled; its
// low-pass may also fade in or out, which the group's ramp rows carry.
// Any other ramp is a rare event that the voice renders alone.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>
#include <xmmintrin.h>

#include "engine/sampler/sound_math.h"
#include "engine/sampler/voice_bank.h"
#include "engine/sampler/voice_bank_storage.h"

namespace zelk {

namespace {

constexpr std::uint32_t kPassAll = 0xFFFFFFFFu;

void PutSection(SectionLanes& q, int l, const Biquad& b) noexcept {
    q.b0[l] = b.b0;
    q.b1[l] = b.b1;
    q.b2[l] = b.b2;
    q.a1[l] = b.a1;
    q.a2[l] = b.a2;
    q.s1[l] = b.s1;
    q.s2[l] = b.s2;
}

void TakeState(Biquad& b, const SectionLanes& q, int l) noexcept {
    b.s1 = q.s1[l];
    b.s2 = q.s2[l];
}

void EmptyLane(LaneGroup& q, int l) noexcept {
    for (SectionLanes& s : q.hp) PutSection(s, l, Biquad{});
    for (SectionLanes& s : q.lp) PutSection(s, l, Biquad{});
    q.hpMix[l] = q.drive[l] = q.lpMix[l] = 0.0f;
    q.hpPass.lane[l] = q.drivePass.lane[l] = q.lpPass.lane[l] = kPassAll;
    q.gainLeft[l] = q.gainRight[l] = q.targetLeft[l] = q.targetRight[l] = q.gainCoef[l] = 0.0f;
}

// b1 = sign * 2 b0 and b2 = b0, exactly; a NaN never matches.
bool Symmetric(const Biquad& b, double sign) noexcept { return b.b1 == sign * 2.0 * b.b0 && b.b2 == b.b0; }

bool SymmetricSections(const Biquad* sections, int count, double sign) noexcept {
    for (int k = 0; k < count; ++k)
        if (!Symmetric(sections[k], sign)) return false;
    return true;
}

// g + (t - g) * c is g itself: t - g is +0, and g + 0 is g unless g is -0.
// For the four lanes at once: x - x is 0 only where x is finite.
bool GainsSettled(const LaneGroup& q) noexcept {
    const __m128 left = _mm_load_ps(q.gainLeft), right = _mm_load_ps(q.gainRight), coef = _mm_load_ps(q.gainCoef);
    const __m128 zero = _mm_setzero_ps();
    const auto finite = [&](__m128 x) { return _mm_cmpeq_ps(_mm_sub_ps(x, x), zero); };
    const __m128i minusZero = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128 negative = _mm_castsi128_ps(_mm_or_si128(_mm_cmpeq_epi32(_mm_castps_si128(left), minusZero),
                                                          _mm_cmpeq_epi32(_mm_castps_si128(right), minusZero)));
    __m128 settled =
        _mm_and_ps(_mm_cmpeq_ps(left, _mm_load_ps(q.targetLeft)), _mm_cmpeq_ps(right, _mm_load_ps(q.targetRight)));
    settled = _mm_and_ps(settled, _mm_and_ps(_mm_and_ps(finite(left), finite(right)), finite(coef)));
    return _mm_movemask_ps(_mm_andnot_ps(negative, settled)) == 0xF;
}

// Changes in position order across lanes (each lane's are in order): an
// insertion sort, which keeps equal positions in lane order and needs no
// buffer; already in that order when the lanes were tracked together, row
// by row. The voice takes its lane's last change, so that is what the lane
// keeps.
void OrderChanges(LaneGroup& q, std::array<LowPassTrack, kLanes>& tracks, std::array<KeptLane, kLanes>& kept,
                  bool ordered) noexcept {
    for (int c = ordered ? q.changeCount : 1; c < q.changeCount; ++c) {
        const LowPassChange moved = q.changes[c];
        int d = c;
        for (; d > 0 && q.changes[d - 1].position > moved.position; --d) q.changes[d] = q.changes[d - 1];
        q.changes[d] = moved;
    }
    for (int c = 0; c < q.changeCount; ++c) {
        const int lane = q.changes[c].lane;
        tracks[lane].lastChange = c;
        kept[lane].lpSymmetric = q.changes[c].symmetric;
        q.lpSymmetric = q.lpSymmetric && q.changes[c].symmetric;
    }
}

// A lane's low-pass sections from its voice, unless it holds them.
void PutLowPass(LaneGroup& q, int l, const Biquad* sections, KeptLane& kept) noexcept {
    for (int k = 0; k < 3; ++k) PutSection(q.lp[k], l, sections[k]);
    kept.lpSymmetric = SymmetricSections(sections, 3, 1.0);
}

}  // namespace

// A lane's sections (unless it holds them from the render before), mixes,
// drive, pass masks and gains from its voice; the low-pass mix and pass
// mask are the caller's.
// Inline: once per lane that takes another voice or a changed one.
[[gnu::always_inline]] inline void VoiceBank::TakeLane(int g, int l, LaneStage lp) noexcept {
    Storage& st = *storage_;
    LaneGroup& q = st.groups[g];
    const SamplerVoice& v = *entries_[st.lanes[g][l]].voice;
    const VoiceFilter& f = v.filter_;
    KeptLane& kept = st.kept[g][l];
    const bool hpPass = !f.hpOn_ && !(f.hpMix_ > 0.0f);
    const bool drivePass = !f.driveOn_ && f.driveCurrent_ == 1.0f;
    const bool same = kept.voice == &v && kept.edits == f.edits_ && kept.piece + 1 == st.piece;
    if (!(same && kept.hpLive)) {
        for (int k = 0; k < 2; ++k) PutSection(q.hp[k], l, f.hp_[k]);
        kept.hpSymmetric = SymmetricSections(f.hp_.data(), 2, -1.0);
    }
    if (!(same && kept.lpLive)) PutLowPass(q, l, f.lp_.data(), kept);
    kept = KeptLane{&v,    f.edits_, !hpPass,     lp != LaneStage::kPass, kept.hpSymmetric, kept.lpSymmetric,
                    false, st.piece, v.gainStamp_};
    q.hpMix[l] = f.hpMix_;
    q.hpPass.lane[l] = hpPass ? kPassAll : 0u;
    q.drive[l] = f.driveCurrent_;
    q.drivePass.lane[l] = drivePass ? kPassAll : 0u;
    q.gainLeft[l] = v.currentLeft_;
    q.gainRight[l] = v.currentRight_;
    q.targetLeft[l] = v.targetLeft_;
    q.targetRight[l] = v.targetRight_;
    q.gainCoef[l] = v.gainCoef_;
}

// A lane whose voice ended in the piece or meets a rare stage renders alone
// and leaves its lane empty. A held lane (the same voice as in the piece
// just before, neither its filter nor its target gains changed since)
// still holds its sections, mixes, drive, pass masks and gains: the filter
// kernels leave the mixes, masks, targets and coefficient as they are and
// end on the gains the voice took back; only its low-pass moves.
void VoiceBank::GatherGroup(int g, int n) noexcept {
    Storage& st = *storage_;
    LaneGroup& q = st.groups[g];
    const int used = st.used[g];
    const std::uint64_t piece = st.piece;
    KeptLane* const kept = st.kept[g].data();
    q.changeCount = 0;
    q.lpRamps = false;
    bool inLanes[kLanes] = {};
    LaneStage lowPass[kLanes] = {};
    bool held[kLanes] = {};
    const VoiceFilter* filters[kLanes];
    SlotFilterDesigns* designs[kLanes];
    // The high-pass on at full mix or passing, and the drive settled.
    const auto fits = [](const VoiceFilter& f) {
        const bool hpPass = !f.hpOn_ && !(f.hpMix_ > 0.0f);
        if (!hpPass && !(f.hpOn_ && f.hpMix_ == 1.0f)) return false;
        return (!f.driveOn_ && f.driveCurrent_ == 1.0f) || f.driveCurrent_ == f.driveTarget_;
    };
    for (int l = 0; l < used; ++l) {  // null where the lane renders alone
        const Entry& e = entries_[st.lanes[g][l]];
        const SamplerVoice& v = *e.voice;
        st.tracks[g][l].lastChange = -1;
        // A held lane fitted in the piece before, and nothing it looked at moved.
        held[l] = kept[l].voice == &v && kept[l].piece + 1 == piece && kept[l].edits == v.filter_.edits_ &&
                  kept[l].gains == v.gainStamp_;
        filters[l] = e.count == n && (held[l] || fits(v.filter_)) ? &v.filter_ : nullptr;
        designs[l] = &st.designs[e.slot];
    }
    LaneStage stages[kLanes];
    // A lone lane is tracked faster on its own.
    const bool together = used > 1 && TrackGroup(filters, designs, used, n, q, st.tracks[g].data(), stages,
                                                 path_ == VoicePath::kAvx2Lanes);
    // Whether the gain rows are those the kernels ended the piece before on.
    bool gainRowsKept = true;
    bool hpSymmetric = true, lpSymmetric = true;
    int taken = 0;
    for (int l = 0; l < used; ++l) {
        const VoiceFilter* f = filters[l];
        if (f == nullptr) continue;
        // Its changes count only once the lane is taken.
        const LaneStage lp = together ? stages[l] : TrackLowPass(*f, n, *designs[l], q, l, st.tracks[g][l]);
        if (lp == LaneStage::kRare) continue;
        inLanes[l] = true;
        lowPass[l] = lp;
        const bool lpLive = lp != LaneStage::kPass;
        if (held[l]) {
            if (lpLive && !kept[l].lpLive) PutLowPass(q, l, f->lp_.data(), kept[l]);
            kept[l].lpLive = lpLive;
            kept[l].piece = piece;
        } else {
            TakeLane(g, l, lp);
            gainRowsKept = false;
        }
        q.lpMix[l] = f->lpMix_;
        q.lpPass.lane[l] = lpLive ? 0u : kPassAll;
        if (kept[l].hpLive) hpSymmetric = hpSymmetric && kept[l].hpSymmetric;
        if (lpLive) lpSymmetric = lpSymmetric && kept[l].lpSymmetric;
        ++taken;
    }
    q.hpSymmetric = hpSymmetric;
    q.lpSymmetric = lpSymmetric;
    for (int l = 0; l < kLanes && taken < kLanes; ++l) {
        if (inLanes[l]) continue;
        if (l < used && entries_[st.lanes[g][l]].count > 0) RenderAlone(g, l);
        // A lane that was empty and has no voice holds the zeros it was
        // left with or the silence its read gave: both stay as they are
        // through the empty lane's stages, and nothing adds its outputs.
        if (l < used || !kept[l].empty)
            for (int i = 0; i < n; ++i) q.x[i][l] = q.envelope[i][l] = 0.0f;
        if (!kept[l].empty) {
            EmptyLane(q, l);
            gainRowsKept = false;
        }
        kept[l] = KeptLane{nullptr, 0, false, false, false, false, true, 0, 0};
    }
    // Settled gains stay settled while their rows are kept.
    if (!(gainRowsKept && q.gainsSettled)) q.gainsSettled = GainsSettled(q);  // an empty lane's zeros are settled
    // The lanes that pass hold throughout; their states are not taken back.
    if (q.lpRamps)
        for (int l = 0; l < kLanes; ++l)
            if (!inLanes[l] || lowPass[l] == LaneStage::kPass)
                for (int i = 0; i < n; ++i) q.lpHold[i].lane[l] = kPassAll;
    OrderChanges(q, st.tracks[g], st.kept[g], together);
}

void VoiceBank::ScatterGroup(int g) noexcept {
    Storage& st = *storage_;
    const LaneGroup& q = st.groups[g];
    for (int l = 0; l < st.used[g]; ++l) {
        const Entry& e = entries_[st.lanes[g][l]];
        if (e.alone || e.count == 0) continue;
        SamplerVoice& v = *e.voice;
        VoiceFilter& f = v.filter_;
        const LowPassTrack& t = st.tracks[g][l];
        if (q.hpPass.lane[l] == 0u)
            for (int k = 0; k < 2; ++k) TakeState(f.hp_[k], q.hp[k], l);
        for (int k = 0; k < 3; ++k) {
            if (t.lastChange >= 0) f.lp_[k].TakeCoefficients(q.changes[t.lastChange].sections[k]);
            if (q.lpPass.lane[l] == 0u) TakeState(f.lp_[k], q.lp[k], l);
        }
        f.lpSmoothed_ = t.smoothed;
        f.lfoOffset_ = t.lfoOffset;
        f.lpCurrent_ = t.current;
        f.lpDesigned_ = t.designed;
        f.countdown_ = t.countdown;
        f.lpMix_ = t.mix;
        v.currentLeft_ = q.gainLeft[l];
        v.currentRight_ = q.gainRight[l];
    }
}

}  // namespace zelk
