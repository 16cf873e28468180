// The low-pass tracking of the lanes over a piece, as VoiceFilter's own
// blocks would do it on copies: re-evaluations every 16 samples become
// coefficient changes at their positions, and a lane whose mix ramps gets
// the group's ramp rows.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <immintrin.h>

#include "engine/sampler/sound_math.h"
#include "engine/sampler/voice_bank.h"
#include "engine/sampler/voice_bank_lowpass.h"
#include "engine/sampler/voice_bank_storage.h"

namespace zelk {

namespace {

constexpr std::uint32_t kPassAll = 0xFFFFFFFFu;
constexpr std::uint64_t kAllBits = ~std::uint64_t{0};

// std::clamp(std::lround(c), 0L, 100L) without the call: halves round away
// from zero; NaN and values past long's range give lround's LONG_MIN, so 0.
int RoundedIndex(double c) noexcept {
    if (c > -0.5 && c < 100.5) {
        const int r = static_cast<int>(c);  // toward zero; c - r is exact
        return c - r >= 0.5 ? r + 1 : r;
    }
    return c >= 100.5 && c < 0x1p63 ? 100 : 0;
}

// RoundedIndex of two lanes at once, in their low two 32-bit lanes: NaN and
// values from 2^63 on become 0, the rest is held to [-0.25, 100.25], which
// rounds as the value itself would after the clamp to [0, 100].
__m128i RoundedPair(__m128d c) noexcept {
    const __m128d inRange = _mm_and_pd(_mm_cmplt_pd(c, _mm_set1_pd(0x1p63)), c);  // 0 for NaN and past
    const __m128d t = _mm_min_pd(_mm_max_pd(inRange, _mm_set1_pd(-0.25)), _mm_set1_pd(100.25));
    const __m128i r = _mm_cvttpd_epi32(t);  // toward zero; t - r is exact
    const __m128d up = _mm_cmpge_pd(_mm_sub_pd(t, _mm_cvtepi32_pd(r)), _mm_set1_pd(0.5));
    return _mm_sub_epi32(r, _mm_shuffle_epi32(_mm_castpd_si128(up), _MM_SHUFFLE(3, 3, 2, 0)));
}

// The cutoff indices of a group's four lanes at a frame: each lane's base,
// plus the frame's LFO offset where the LFO drives it (a lane it does not
// drive adds +0, which moves no index).
struct IndexLanes {
    __m128d base01, base23, driven01, driven23;
    // Built from values in registers: vectors loaded from the lanes'
    // scalar stores would wait on store forwarding.
    IndexLanes(const double* base, const bool* driven) noexcept {
        const auto mask = [](bool on) { return on ? std::bit_cast<double>(~std::uint64_t{0}) : 0.0; };
        base01 = _mm_set_pd(base[1], base[0]);
        base23 = _mm_set_pd(base[3], base[2]);
        driven01 = _mm_set_pd(mask(driven[1]), mask(driven[0]));
        driven23 = _mm_set_pd(mask(driven[3]), mask(driven[2]));
    }
    __m128i Row(const double* offsets) const noexcept {
        const __m128i low = RoundedPair(_mm_add_pd(base01, _mm_and_pd(driven01, _mm_load_pd(offsets))));
        const __m128i high = RoundedPair(_mm_add_pd(base23, _mm_and_pd(driven23, _mm_load_pd(offsets + 2))));
        return _mm_unpacklo_epi64(low, high);
    }
};

// The re-evaluations of a group's lanes over a piece, row by row: the
// indices, their designs, the lanes whose design moves at each, and the
// lanes whose every index is below (or at) the open filter.
struct TrackRows {
    alignas(16) std::int32_t index[kPieceFrames / VoiceFilter::kLowPassEvaluationFrames + 1][kLanes];
    alignas(16) std::int32_t design[kPieceFrames / VoiceFilter::kLowPassEvaluationFrames + 1][kLanes];
    alignas(16) std::int32_t designed[kLanes];  // after the last row
    // The lanes whose design moves, row k's at bits 4k to 4k + 3, as
    // TakeRowChanges takes them.
    std::uint32_t changed = 0;
    unsigned below, above;
};
static_assert((kPieceFrames / VoiceFilter::kLowPassEvaluationFrames + 1) * kLanes <= 32);

// Writes the rows one by one: a row's indices, its designs (the indices
// held at the open filter) and the lanes past the open filter.
struct RowWriter {
    TrackRows& out;
    __m128i designed;
    unsigned used;
    __m128i below = _mm_set1_epi32(-1), above = _mm_set1_epi32(-1);
    int count = 0;

    void Take(__m128i row, __m128i design, __m128i open) noexcept {
        below = _mm_andnot_si128(open, below);
        above = _mm_and_si128(open, above);
        const unsigned same =
            static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(design, designed))));
        out.changed |= (~same & used) << (kLanes * count);
        _mm_store_si128(reinterpret_cast<__m128i*>(out.index[count]), row);
        _mm_store_si128(reinterpret_cast<__m128i*>(out.design[count]), design);
        designed = design;
        ++count;
    }
    // The rows' count.
    int End() noexcept {
        _mm_store_si128(reinterpret_cast<__m128i*>(out.designed), designed);
        out.below = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(below)));
        out.above = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(above)));
        return count;
    }
};

// The rows from first on, every 16 frames before n; their count.
int RowsOf(const IndexLanes& lanes, __m128i designed, unsigned used, const double (*offsets)[kLanes], int first, int n,
           TrackRows& out) noexcept {
    RowWriter rows{out, designed, used};
    for (int at = first; at < n; at += VoiceFilter::kLowPassEvaluationFrames) {
        const __m128i row = lanes.Row(offsets[at]);
        const __m128i open = _mm_cmpgt_epi32(row, _mm_set1_epi32(99));
        rows.Take(row, _mm_or_si128(_mm_and_si128(open, _mm_set1_epi32(99)), _mm_andnot_si128(open, row)), open);
    }
    return rows.End();
}

// The indices of the re-evaluations at first, first + 16, ... before n of a
// lane tracked all through the piece; their count.
int TrackedIndices(double& smoothed, double target, double coef, double velocity, bool lfoDrives, const LaneGroup& q,
                   int l, int first, int n, std::int32_t* index) noexcept {
    int count = 0;
    if (smoothed == target && std::isfinite(coef)) {
        // Settled: each step ends on the target (also a -0 on +0), so the
        // indices wait on no other.
        const double base = target + velocity;
        for (int at = first; at < n; at += VoiceFilter::kLowPassEvaluationFrames)
            index[count++] = RoundedIndex(lfoDrives ? base + q.lfoOffset[at][l] : base);
        if (count > 0) smoothed = target;
        return count;
    }
    for (int at = first; at < n; at += VoiceFilter::kLowPassEvaluationFrames) {
        smoothed += (target - smoothed) * coef;
        if (std::fabs(target - smoothed) < 0.5) smoothed = target;
        double c = smoothed + velocity;
        if (lfoDrives) c += q.lfoOffset[at][l];
        index[count++] = RoundedIndex(c);
    }
    return count;
}

// A lane's low-pass takes a design from a position on; false when the
// piece's changes are full. Inline: asked in the tracking loops.
[[gnu::always_inline]] inline bool Change(LaneGroup& q, int& changeCount, int position, int lane,
                                          SlotFilterDesigns& designs, int index, const VoiceFilterParams& p) noexcept {
    if (changeCount >= kMaxLowPassChanges) return false;
    const LowPassDesign& design = designs.LowPass(index, p.lowPassResonance, p.sampleRate);
    q.changes[changeCount++] = LowPassChange{position, lane, design.sections.data(), designs.LowPassSymmetric(index)};
    // Read once the group is filled: asked for now, while the other lanes are.
    const char* bytes = reinterpret_cast<const char*>(design.sections.data());
    for (std::size_t at = 0; at < sizeof(design.sections); at += 64) __builtin_prefetch(bytes + at);
    return true;
}

// A stretch of the piece up to end, over which the low-pass mix rises
// (toward full) or falls, as the index left it.
struct MixRun {
    int end;
    bool rising;
};
// One at the start, one per re-evaluation and one where the tracking ends.
constexpr int kMaxMixRuns = kPieceFrames / VoiceFilter::kLowPassEvaluationFrames + 2;

// A frame's event rows are read only where it has an event, so they are
// cleared only when its first is found.
void MarkEvent(LaneGroup& q, int i) noexcept {
    const std::uint64_t bit = std::uint64_t{1} << i;
    if ((q.lpEvents & bit) != 0) return;
    q.lpEvents |= bit;
    std::memset(q.lpReset[i], 0, sizeof(q.lpReset[i]));
    std::memset(q.lpHoldBegins[i], 0, sizeof(q.lpHoldBegins[i]));
}

// The rows of a ramping low-pass lane over rows that say steady: frame by
// frame as VoiceFilter's own run steps the mix; the mix at the end.
float RampRows(LaneGroup& q, int l, float step, float mix, const MixRun* runs, int runCount) noexcept {
    int i = 0;
    bool held = false;
    for (int r = 0; r < runCount; ++r) {
        const int end = runs[r].end;
        if (i >= end) continue;
        if (runs[r].rising) {
            held = false;
            for (; i < end && mix != 1.0f; ++i) {  // at its rail it stays there
                if (mix <= 0.0f) {
                    MarkEvent(q, i);
                    q.lpReset[i][l] = kAllBits;
                }
                mix = RampStep(mix, step, true);
                q.lpRampMix[i][l] = mix;
            }
            i = end;
            continue;
        }
        if (mix > 0.0f) held = false;
        for (; i < end && mix > 0.0f; ++i) {
            mix = RampStep(mix, step, false);
            q.lpRampMix[i][l] = mix;
        }
        if (i == end) continue;
        // Faded out: passes unchanged to the run's end.
        if (!held) {
            MarkEvent(q, i);
            q.lpHoldBegins[i][l] = kAllBits;
            held = true;
        }
        for (; i < end; ++i) q.lpHold[i].lane[l] = kPassAll;
    }
    q.lpHoldsAtEnd[l] = held ? kAllBits : 0u;
    return mix;
}

// The rows of a group whose first ramping lane is found: every lane steady
// until its own rows say otherwise.
void SteadyRows(LaneGroup& q, int n) noexcept {
    std::fill_n(&q.lpRampMix[0][0], n * kLanes, 1.0f);
    std::memset(q.lpHold, 0, sizeof(q.lpHold[0]) * n);
    q.lpEvents = 0;
    std::memset(q.lpHoldsAtEnd, 0, sizeof(q.lpHoldsAtEnd));
}

// Whether a lane's low-pass mix stays at full or passes all through the
// runs; else it ramps and its rows are written. The mix at the end.
struct MixVerdict {
    bool steady, pass;
    float end;
};
MixVerdict Verdict(LaneGroup& q, int l, float step, float mix, const MixRun* runs, int runCount, int n) noexcept {
    bool steady = true, pass = true;
    for (int r = 0; r < runCount; ++r) {
        steady = steady && runs[r].rising && mix == 1.0f;
        pass = pass && !runs[r].rising && !(mix > 0.0f);
    }
    if (steady || pass) return MixVerdict{steady, pass, mix};
    if (!q.lpRamps) SteadyRows(q, n);
    q.lpRamps = true;
    return MixVerdict{false, false, RampRows(q, l, step, mix, runs, runCount)};
}

}  // namespace

bool TakeRowChanges(LaneGroup& q, std::uint32_t changed, const std::int32_t (*design)[kLanes], int first,
                    SlotFilterDesigns* const* designs, const VoiceFilterParams* const* params) noexcept {
    int changeCount = q.changeCount;
    for (; changed != 0; changed &= changed - 1) {
        const int bit = __builtin_ctz(changed), k = bit / kLanes, l = bit % kLanes;
        if (!Change(q, changeCount, first + k * VoiceFilter::kLowPassEvaluationFrames, l, *designs[l], design[k][l],
                    *params[l]))
            return false;
    }
    q.changeCount = changeCount;
    return true;
}

VoiceBank::LaneStage VoiceBank::StageOf(bool steady, bool pass) noexcept {
    return steady ? LaneStage::kSteady : (pass ? LaneStage::kPass : LaneStage::kRamp);
}

// Every lane tracked all through the piece from the same frame with its
// index settled on its target: the lanes at once, row by row of the
// offsets, so their changes come in position order. False, with nothing
// kept, when some lane is not such a lane; each is then tracked alone.
// avx2: the lanes' path runs on AVX2, so the tracking may too.
bool VoiceBank::TrackGroup(const VoiceFilter* const* filters, SlotFilterDesigns* const* designs, int used, int n,
                           LaneGroup& q, LowPassTrack* tracks, LaneStage* stages, bool avx2) noexcept {
    return avx2 ? TrackGroupAvx2(filters, designs, used, n, q, tracks, stages)
                : TrackGroupPlain(filters, designs, used, n, q, tracks, stages);
}

bool VoiceBank::TrackGroupPlain(const VoiceFilter* const* filters, SlotFilterDesigns* const* designs, int used, int n,
                                LaneGroup& q, LowPassTrack* tracks, LaneStage* stages) noexcept {
    constexpr int kEvery = VoiceFilter::kLowPassEvaluationFrames;
    const int first = filters[0] == nullptr || filters[0]->countdown_ < 1 ? 0 : filters[0]->countdown_;
    double base[kLanes] = {};
    std::int32_t designed[kLanes] = {};
    bool driven[kLanes] = {};
    const VoiceFilterParams* params[kLanes] = {};
    for (int l = 0; l < used; ++l) {
        const VoiceFilter* f = filters[l];
        if (f == nullptr || !(f->lpActive_ && (f->lfoDrivesLp_ || f->velocityOffset_ > 0.0))) return false;
        const double target = f->lpTarget_;
        if (!(f->lpSmoothed_ == target && std::isfinite(f->lpSmoothCoef_)) ||
            (f->countdown_ < 1 ? 0 : f->countdown_) != first)
            return false;
        base[l] = target + f->velocityOffset_;
        designed[l] = f->lpDesigned_;
        driven[l] = f->lfoDrivesLp_;
        params[l] = &f->last_;
    }
    const IndexLanes lanes(base, driven);
    const __m128i designedRow = _mm_setr_epi32(designed[0], designed[1], designed[2], designed[3]);
    TrackRows rows;
    const unsigned usedLanes = (1u << used) - 1u;
    const int count = RowsOf(lanes, designedRow, usedLanes, q.lfoOffset, first, n, rows);
    if (rows.changed != 0 && !TakeRowChanges(q, rows.changed, rows.design, first, designs, params)) return false;
    const std::int32_t countdown = count > 0 ? first + count * kEvery - n : first - n;
    const auto index = rows.index;
    for (int l = 0; l < used; ++l) {
        const VoiceFilter& f = *filters[l];
        const std::int32_t current = count > 0 ? index[count - 1][l] : f.lpCurrent_;
        // Rising at full all through: it stays there; falling when faded
        // out: it passes.
        const bool steady = (rows.below >> l & 1u) != 0 && (first == 0 || f.lpCurrent_ < 100) && f.lpMix_ == 1.0f;
        const bool pass = (rows.above >> l & 1u) != 0 && (first == 0 || f.lpCurrent_ >= 100) && !(f.lpMix_ > 0.0f);
        stages[l] = steady ? LaneStage::kSteady : LaneStage::kPass;
        const float mix = steady || pass ? f.lpMix_ : TrackedMix(q, l, f, first, index, count, n, stages[l]);
        const double smoothed = count > 0 ? static_cast<double>(f.lpTarget_) : f.lpSmoothed_;
        tracks[l] = LowPassTrack{smoothed,  q.lfoOffset[n - 1][l], current, rows.designed[l],
                                 countdown, tracks[l].lastChange,  mix};
    }
    return true;
}

// The mix of a lane tracked all through from first, as its indices leave
// it.
float VoiceBank::TrackedMix(LaneGroup& q, int l, const VoiceFilter& f, int first, const std::int32_t (*index)[kLanes],
                            int count, int n, LaneStage& stage) noexcept {
    constexpr int kEvery = VoiceFilter::kLowPassEvaluationFrames;
    MixRun runs[kMaxMixRuns];
    int runCount = 0;
    if (first > 0) runs[runCount++] = MixRun{std::min(first, n), f.lpCurrent_ < 100};
    for (int k = 0; k < count; ++k) runs[runCount++] = MixRun{std::min(first + (k + 1) * kEvery, n), index[k][l] < 100};
    const MixVerdict mix = Verdict(q, l, f.lpStep_, f.lpMix_, runs, runCount, n);
    stage = StageOf(mix.steady, mix.pass);
    return mix.end;
}

// The low-pass tracking of one lane over the piece, as VoiceFilter's own
// block would do it, on a copy: re-evaluations every 16 samples become
// coefficient changes at their positions.
VoiceBank::LaneStage VoiceBank::TrackLowPass(const VoiceFilter& f, int n, SlotFilterDesigns& designs, LaneGroup& q,
                                             int l, LowPassTrack& t) noexcept {
    const bool active = f.lpActive_, lfoDrives = f.lfoDrivesLp_;
    const double velocity = f.velocityOffset_;
    if (active && (lfoDrives || velocity > 0.0)) return TrackAllThrough(f, n, designs, q, l, t);
    // In locals: the change records written below could alias the fields.
    double smoothed = f.lpSmoothed_;
    std::int32_t current = f.lpCurrent_, designed = f.lpDesigned_, countdown = f.countdown_;
    const double target = f.lpTarget_, coef = f.lpSmoothCoef_;
    const auto tracking = [&] { return active && (lfoDrives || velocity > 0.0 || smoothed != target); };
    MixRun runs[kMaxMixRuns];
    int runCount = 0;
    int changeCount = q.changeCount;
    for (int i = 0; i < n;) {
        int run = n - i;
        if (tracking()) {
            if (countdown < 1) {
                std::int32_t index = 0;
                TrackedIndices(smoothed, target, coef, velocity, lfoDrives, q, l, i, i + 1, &index);
                current = index;
                const int design = std::min(current, 99);
                if (design != designed && !Change(q, changeCount, i, l, designs, design, f.last_))
                    return LaneStage::kRare;
                designed = design;
                countdown = VoiceFilter::kLowPassEvaluationFrames;
            }
            if (tracking()) {
                run = std::min(run, static_cast<int>(countdown));
                countdown -= run;
            } else {
                --countdown;
            }
        }
        if (runCount == kMaxMixRuns) return LaneStage::kRare;
        i += run;
        runs[runCount++] = MixRun{i, active && current < 100};
    }
    const MixVerdict mix = Verdict(q, l, f.lpStep_, f.lpMix_, runs, runCount, n);
    q.changeCount = changeCount;
    t = LowPassTrack{smoothed, q.lfoOffset[n - 1][l], current, designed, countdown, t.lastChange, mix.end};
    return StageOf(mix.steady, mix.pass);
}

// Tracked all through the piece (the LFO or the velocity moves it): a
// re-evaluation every 16 frames from the countdown on.
VoiceBank::LaneStage VoiceBank::TrackAllThrough(const VoiceFilter& f, int n, SlotFilterDesigns& designs, LaneGroup& q,
                                                int l, LowPassTrack& t) noexcept {
    double smoothed = f.lpSmoothed_;
    std::int32_t current = f.lpCurrent_, designed = f.lpDesigned_;
    const int first = f.countdown_ < 1 ? 0 : f.countdown_;
    constexpr int kEvery = VoiceFilter::kLowPassEvaluationFrames;
    std::int32_t index[kPieceFrames / kEvery + 1];
    const int count = TrackedIndices(smoothed, f.lpTarget_, f.lpSmoothCoef_, f.velocityOffset_, f.lfoDrivesLp_, q, l,
                                     first, n, index);
    MixRun runs[kMaxMixRuns];
    int runCount = 0;
    if (first > 0) runs[runCount++] = MixRun{std::min(first, n), current < 100};
    int changeCount = q.changeCount;
    for (int k = 0; k < count; ++k) {
        current = index[k];
        const int design = std::min(current, 99);
        if (design != designed && !Change(q, changeCount, first + k * kEvery, l, designs, design, f.last_))
            return LaneStage::kRare;
        designed = design;
        runs[runCount++] = MixRun{std::min(first + (k + 1) * kEvery, n), current < 100};
    }
    const MixVerdict mix = Verdict(q, l, f.lpStep_, f.lpMix_, runs, runCount, n);
    q.changeCount = changeCount;
    const std::int32_t countdown = count > 0 ? first + count * kEvery - n : first - n;
    t = LowPassTrack{smoothed, q.lfoOffset[n - 1][l], current, designed, countdown, t.lastChange, mix.end};
    return StageOf(mix.steady, mix.pass);
}

}  // namespace zelk
