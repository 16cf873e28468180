// The whole-group low-pass tracking on AVX2 registers: the four lanes'
// tracking fields side by side, checked, stepped row by row and carried in
// vectors, with the outcome of the plain form (the changes in the same
// order, the same ramp rows). Built with -mavx2 (no FMA); called only where
// the bank's path is AVX2.
#include <cstddef>

#include <immintrin.h>

#include "engine/sampler/voice_bank.h"
#include "engine/sampler/voice_bank_lowpass.h"
#include "engine/sampler/voice_bank_storage.h"

namespace zelk {

namespace {

constexpr int kEvery = VoiceFilter::kLowPassEvaluationFrames;
constexpr int kRows = kPieceFrames / kEvery + 1;
constexpr unsigned kAllLanes = (1u << kLanes) - 1u;

unsigned Bits(__m256d m) noexcept { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
unsigned Bits(__m128 m) noexcept { return static_cast<unsigned>(_mm_movemask_ps(m)); }
unsigned Bits(__m128i m) noexcept { return Bits(_mm_castsi128_ps(m)); }

// std::clamp(std::lround(c), 0L, 100L) of four lanes: NaN and values from
// 2^63 on give 0, the rest is held to [-0.25, 100.25], which rounds as the
// value itself would after the clamp.
__m128i RoundedIndices(__m256d c) noexcept {
    const __m256d inRange = _mm256_and_pd(_mm256_cmp_pd(c, _mm256_set1_pd(0x1p63), _CMP_LT_OQ), c);
    const __m256d t = _mm256_min_pd(_mm256_max_pd(inRange, _mm256_set1_pd(-0.25)), _mm256_set1_pd(100.25));
    const __m128i r = _mm256_cvttpd_epi32(t);  // toward zero; t - r is exact
    const __m256d up = _mm256_cmp_pd(_mm256_sub_pd(t, _mm256_cvtepi32_pd(r)), _mm256_set1_pd(0.5), _CMP_GE_OQ);
    // An all-ones lane converts to the integer indefinite, 0x80000000.
    return _mm_add_epi32(r, _mm_srli_epi32(_mm256_cvtpd_epi32(up), 31));
}

// The re-evaluations from first on, every 16 frames before n: each row's
// indices and designs (held at the open filter); the lanes whose design
// moves, row k's at bits 4k to 4k + 3, so they are met in row and then
// lane order; the lanes whose every index is below (or at) the open
// filter, and those whose every index is past it.
struct GroupRows {
    alignas(16) std::int32_t index[kRows][kLanes];
    alignas(16) std::int32_t design[kRows][kLanes];
    std::uint32_t changed;
    __m128i designed;  // after the last row
    unsigned below, above;
    int count;

    // The carried values in locals: as members they would go through
    // memory from row to row.
    GroupRows(__m256d base, __m256d driven, __m128i designedBefore, unsigned used, const double (*offsets)[kLanes],
              int first, int n) noexcept {
        __m128i last = designedBefore;
        unsigned moves = 0, inside = kAllLanes, past = kAllLanes;
        int k = 0;
        for (int at = first; at < n; at += kEvery, ++k) {
            const __m256d c = _mm256_add_pd(base, _mm256_and_pd(driven, _mm256_load_pd(offsets[at])));
            const __m128i row = RoundedIndices(c);
            const __m128i held = _mm_min_epi32(row, _mm_set1_epi32(99));
            const unsigned open = Bits(_mm_cmpgt_epi32(row, _mm_set1_epi32(99)));
            inside &= ~open;
            past &= open;
            moves |= (~Bits(_mm_cmpeq_epi32(held, last)) & used) << (kLanes * k);
            _mm_store_si128(reinterpret_cast<__m128i*>(index[k]), row);
            _mm_store_si128(reinterpret_cast<__m128i*>(design[k]), held);
            last = held;
        }
        designed = last;
        changed = moves;
        below = inside;
        above = past;
        count = k;
    }
};

// The four lanes' tracks but for their last change: the doubles and the
// index pairs in one store each.
void StoreTracks(LowPassTrack* tracks, __m256d smoothed, __m256d lfoOffset, __m128i current, __m128i designed,
                 std::int32_t countdown, const float* mixes) noexcept {
    static_assert(offsetof(LowPassTrack, lfoOffset) == offsetof(LowPassTrack, smoothed) + sizeof(double));
    static_assert(offsetof(LowPassTrack, designed) == offsetof(LowPassTrack, current) + sizeof(std::int32_t));
    const __m256d even = _mm256_unpacklo_pd(smoothed, lfoOffset), odd = _mm256_unpackhi_pd(smoothed, lfoOffset);
    const __m128d doubles[kLanes] = {_mm256_castpd256_pd128(even), _mm256_castpd256_pd128(odd),
                                     _mm256_extractf128_pd(even, 1), _mm256_extractf128_pd(odd, 1)};
    const __m128d low = _mm_castsi128_pd(_mm_unpacklo_epi32(current, designed));
    const __m128d high = _mm_castsi128_pd(_mm_unpackhi_epi32(current, designed));
    for (int l = 0; l < kLanes; ++l) {
        LowPassTrack& t = tracks[l];
        _mm_storeu_pd(&t.smoothed, doubles[l]);
        const __m128d pair = l < 2 ? low : high;
        if (l % 2 == 0)
            _mm_storel_pd(reinterpret_cast<double*>(&t.current), pair);
        else
            _mm_storeh_pd(reinterpret_cast<double*>(&t.current), pair);
        t.countdown = countdown;
        t.mix = mixes[l];
    }
}

// What the lanes end the piece on besides their rows: the smoothed index
// carried, the index and mix they began with.
struct GroupEnd {
    __m256d carried;
    __m128i before;
    __m128 mix;
    int first, used, n;
};

// Each lane's stage and track: rising at full all through, the mix stays
// there; falling when faded out, it passes; else rampMix(l, stage) finds
// its mix and its rows.
template <typename Stage, typename RampMix>
void EndLanes(const GroupRows& rows, const GroupEnd& e, const LaneGroup& q, LowPassTrack* tracks, Stage* stages,
              RampMix&& rampMix) noexcept {
    const int count = rows.count;
    const unsigned wasBelow = Bits(_mm_cmplt_epi32(e.before, _mm_set1_epi32(100)));
    const unsigned fromStart = e.first == 0 ? kAllLanes : 0u;
    const unsigned steady = rows.below & (fromStart | wasBelow) & Bits(_mm_cmpeq_ps(e.mix, _mm_set1_ps(1.0f)));
    const unsigned pass = rows.above & (fromStart | ~wasBelow) & Bits(_mm_cmpngt_ps(e.mix, _mm_setzero_ps()));
    const std::int32_t countdown = count > 0 ? e.first + count * kEvery - e.n : e.first - e.n;
    const __m128i current =
        count > 0 ? _mm_load_si128(reinterpret_cast<const __m128i*>(rows.index[count - 1])) : e.before;
    alignas(16) float mixes[kLanes];
    _mm_store_ps(mixes, e.mix);
    const int lanes = e.used;
    for (int l = 0; l < kLanes; ++l)
        if (l < lanes) stages[l] = (steady >> l & 1u) != 0 ? Stage::kSteady : Stage::kPass;
    for (unsigned ramps = ~(steady | pass) & ((1u << lanes) - 1u); ramps != 0; ramps &= ramps - 1) {
        const int l = __builtin_ctz(ramps);
        mixes[l] = rampMix(l, stages[l]);
    }
    const __m256d lfoOffset = _mm256_load_pd(q.lfoOffset[e.n - 1]);
    if (lanes == kLanes) {
        StoreTracks(tracks, e.carried, lfoOffset, current, rows.designed, countdown, mixes);
        return;
    }
    alignas(32) double carried[kLanes], offsets[kLanes];
    alignas(16) std::int32_t currentAt[kLanes], designedAt[kLanes];
    _mm256_store_pd(carried, e.carried);
    _mm256_store_pd(offsets, lfoOffset);
    _mm_store_si128(reinterpret_cast<__m128i*>(currentAt), current);
    _mm_store_si128(reinterpret_cast<__m128i*>(designedAt), rows.designed);
    for (int l = 0; l < lanes; ++l)
        tracks[l] = LowPassTrack{carried[l], offsets[l],           currentAt[l], designedAt[l],
                                 countdown,  tracks[l].lastChange, mixes[l]};
}

}  // namespace

// Lanes past used take lane 0's fields: they pass its checks and their
// rows are never read.
bool VoiceBank::TrackGroupAvx2(const VoiceFilter* const* filters, SlotFilterDesigns* const* designs, int used, int n,
                               LaneGroup& q, LowPassTrack* tracks, LaneStage* stages) noexcept {
    const VoiceFilter* f[kLanes];
    unsigned active = 0, drives = 0;
    for (int l = 0; l < kLanes; ++l) {
        const VoiceFilter* lane = filters[l < used ? l : 0];
        if (lane == nullptr) return false;
        f[l] = lane;
        active |= (lane->lpActive_ ? 1u : 0u) << l;
        drives |= (lane->lfoDrivesLp_ ? 1u : 0u) << l;
    }
    const __m256d velocity =
        _mm256_setr_pd(f[0]->velocityOffset_, f[1]->velocityOffset_, f[2]->velocityOffset_, f[3]->velocityOffset_);
    const __m256d smoothed = _mm256_setr_pd(f[0]->lpSmoothed_, f[1]->lpSmoothed_, f[2]->lpSmoothed_, f[3]->lpSmoothed_);
    const __m256d coef =
        _mm256_setr_pd(f[0]->lpSmoothCoef_, f[1]->lpSmoothCoef_, f[2]->lpSmoothCoef_, f[3]->lpSmoothCoef_);
    const __m256d target =
        _mm256_cvtepi32_pd(_mm_setr_epi32(f[0]->lpTarget_, f[1]->lpTarget_, f[2]->lpTarget_, f[3]->lpTarget_));
    // countdown < 1 ? 0 : countdown
    const __m128i from = _mm_max_epi32(
        _mm_setr_epi32(f[0]->countdown_, f[1]->countdown_, f[2]->countdown_, f[3]->countdown_), _mm_setzero_si128());
    const int first = _mm_cvtsi128_si32(from);
    const __m256d zero = _mm256_setzero_pd();
    // Tracked all through, settled on the target (x - x is 0 only for a
    // finite x), from the same frame.
    const unsigned moved = drives | Bits(_mm256_cmp_pd(velocity, zero, _CMP_GT_OQ));
    const unsigned settled = Bits(_mm256_cmp_pd(smoothed, target, _CMP_EQ_OQ)) &
                             Bits(_mm256_cmp_pd(_mm256_sub_pd(coef, coef), zero, _CMP_EQ_OQ));
    if ((active & moved & settled & Bits(_mm_cmpeq_epi32(from, _mm_set1_epi32(first)))) != kAllLanes) return false;

    const __m256i laneBit = _mm256_setr_epi64x(1, 2, 4, 8);
    const __m256d driven =
        _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_set1_epi64x(drives), laneBit), laneBit));
    const __m128i designedBefore =
        _mm_setr_epi32(f[0]->lpDesigned_, f[1]->lpDesigned_, f[2]->lpDesigned_, f[3]->lpDesigned_);
    const unsigned usedLanes = (1u << used) - 1u;
    const GroupRows rows(_mm256_add_pd(target, velocity), driven, designedBefore, usedLanes, q.lfoOffset, first, n);
    const int count = rows.count;
    static_assert(kRows * kLanes <= 32);
    const VoiceFilterParams* params[kLanes] = {&f[0]->last_, &f[1]->last_, &f[2]->last_, &f[3]->last_};
    if (rows.changed != 0 && !TakeRowChanges(q, rows.changed, rows.design, first, designs, params)) return false;

    const __m128i before = _mm_setr_epi32(f[0]->lpCurrent_, f[1]->lpCurrent_, f[2]->lpCurrent_, f[3]->lpCurrent_);
    const __m128 mix = _mm_setr_ps(f[0]->lpMix_, f[1]->lpMix_, f[2]->lpMix_, f[3]->lpMix_);
    const GroupEnd end{count > 0 ? target : smoothed, before, mix, first, used, n};
    EndLanes(rows, end, q, tracks, stages, [&](int l, LaneStage& stage) noexcept {
        return TrackedMix(q, l, *filters[l], first, rows.index, count, n, stage);
    });
    return true;
}

}  // namespace zelk
