// The stage kernels on AVX2 registers. Built with -mavx2 and without FMA
// contraction; nothing here is called unless the processor has AVX2, and
// nothing but the kernels is compiled here, so no AVX2 code is shared with
// the rest of the module.
#include <immintrin.h>

#include <bit>
#include <cstdint>

#include "engine/sampler/voice_stages.h"

namespace zelk {

namespace {

struct Avx2Ops {
    struct D {
        __m256d v;
    };
    struct F {
        __m128 v;
    };
    struct M {
        __m128 v;
    };
    struct DM {
        __m256d v;
    };
    struct P {
        const float* v[kLanes];
    };

    static D LoadD(const double* p) noexcept { return {_mm256_load_pd(p)}; }
    static void StoreD(double* p, const D& a) noexcept { _mm256_store_pd(p, a.v); }
    static F LoadF(const float* p) noexcept { return {_mm_load_ps(p)}; }
    static void StoreF(float* p, const F& a) noexcept { _mm_store_ps(p, a.v); }
    static M LoadM(const PassMask& m) noexcept {
        return {_mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(m.lane)))};
    }
    static D Widen(const F& a) noexcept { return {_mm256_cvtps_pd(a.v)}; }
    static F Narrow(const D& a) noexcept { return {_mm256_cvtpd_ps(a.v)}; }
    static F Select(const M& m, const F& set, const F& clear) noexcept { return {_mm_blendv_ps(clear.v, set.v, m.v)}; }
    static D Set(double a) noexcept { return {_mm256_set1_pd(a)}; }
    // A constant factor kept a multiply: the compiler would turn a product
    // by two into an add, and the adds are the busier ports here.
    static D Multiplier(double a) noexcept {
        __m256d v = _mm256_set1_pd(a);
        asm("" : "+x"(v));
        return {v};
    }
    static DM LoadDM(const std::uint64_t* p) noexcept { return {_mm256_load_pd(reinterpret_cast<const double*>(p))}; }
    static DM Lt(const D& a, const D& b) noexcept { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
    static DM Le(const D& a, const D& b) noexcept { return {_mm256_cmp_pd(a.v, b.v, _CMP_LE_OQ)}; }
    static DM Ge(const D& a, const D& b) noexcept { return {_mm256_cmp_pd(a.v, b.v, _CMP_GE_OQ)}; }
    static DM And(const DM& a, const DM& b) noexcept { return {_mm256_and_pd(a.v, b.v)}; }
    static DM Or(const DM& a, const DM& b) noexcept { return {_mm256_or_pd(a.v, b.v)}; }
    static DM AndNot(const DM& a, const DM& b) noexcept { return {_mm256_andnot_pd(a.v, b.v)}; }
    static bool Any(const DM& m) noexcept { return _mm256_movemask_pd(m.v) != 0; }
    static std::uint32_t Bits(const DM& m) noexcept { return static_cast<std::uint32_t>(_mm256_movemask_pd(m.v)); }
    static M NarrowMask(const DM& m) noexcept {
        const __m256 halves =
            _mm256_permutevar8x32_ps(_mm256_castpd_ps(m.v), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6));
        return {_mm256_castps256_ps128(halves)};
    }
    static D SelectD(const DM& m, const D& set, const D& clear) noexcept {
        return {_mm256_blendv_pd(clear.v, set.v, m.v)};
    }
    static D LoadLanes(const double* a, const double* b, const double* c, const double* d) noexcept {
        return {_mm256_set_pd(*d, *c, *b, *a)};
    }
    static D Abs(const D& a) noexcept { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)}; }
    // a with its sign bits flipped where signs has them.
    static D FlipSign(const D& a, const D& signs) noexcept { return {_mm256_xor_pd(a.v, signs.v)}; }
    static D Max(const D& a, const D& b) noexcept { return {_mm256_max_pd(a.v, b.v)}; }
    static D Min(const D& a, const D& b) noexcept { return {_mm256_min_pd(a.v, b.v)}; }
    static P LoadP(const float* const* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    // Each lane's sample at its position, truncated (0 to 2^31 - 1): four
    // loads, faster here than the processor's gather; unsigned indices
    // need no sign extension.
    static F Gather(const P& samples, const D& position) noexcept {
        const __m128i index = _mm256_cvttpd_epi32(position.v);
        const std::uint64_t a = static_cast<std::uint64_t>(_mm_cvtsi128_si64(index));
        const std::uint64_t b = static_cast<std::uint64_t>(_mm_extract_epi64(index, 1));
        const float* const* p = samples.v;
        // Each insert takes its sample's bits straight from memory.
        const auto bits = [](const float* at) noexcept { return std::bit_cast<int>(*at); };
        __m128i s = _mm_cvtsi32_si128(bits(p[0] + static_cast<std::uint32_t>(a)));
        s = _mm_insert_epi32(s, bits(p[1] + (a >> 32)), 1);
        s = _mm_insert_epi32(s, bits(p[2] + static_cast<std::uint32_t>(b)), 2);
        return {_mm_castsi128_ps(_mm_insert_epi32(s, bits(p[3] + (b >> 32)), 3))};
    }
    // Asks for the cache lines of each lane's sample at its position (inside the sample).
    // Inlined early: GCC otherwise takes a function doing nothing but
    // prefetches for one without effects and drops its calls.
    [[gnu::always_inline]] static void Prefetch(const P& samples, const D& position) noexcept {
        const __m128i index = _mm256_cvttpd_epi32(position.v);
        const std::uint64_t a = static_cast<std::uint64_t>(_mm_cvtsi128_si64(index));
        const std::uint64_t b = static_cast<std::uint64_t>(_mm_extract_epi64(index, 1));
        _mm_prefetch(reinterpret_cast<const char*>(samples.v[0] + static_cast<std::uint32_t>(a)), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(samples.v[1] + (a >> 32)), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(samples.v[2] + static_cast<std::uint32_t>(b)), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(samples.v[3] + (b >> 32)), _MM_HINT_T0);
    }
    static D Floor(const D& a) noexcept { return {_mm256_floor_pd(a.v)}; }
    // max and min return their second operand on a NaN, so a NaN stays
    // as the compares would leave it.
    static F ClampUnit(const F& a) noexcept {
        return {_mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_set1_ps(-1.0f), a.v))};
    }
    static void AddGroups(const LaneGroup* const* groups, int count, float* const* busLeft, float* const* busRight,
                          int n) noexcept;
};

// Eight frames of a group's rows as one vector per lane: the frame pairs
// i, i + 4 share a register, so one in-half transpose turns them.
inline void LaneColumns(const float (*rows)[kLanes], __m256 column[kLanes]) noexcept {
    const __m256 q0 = _mm256_load_ps(rows[0]), q1 = _mm256_load_ps(rows[2]);
    const __m256 q2 = _mm256_load_ps(rows[4]), q3 = _mm256_load_ps(rows[6]);
    const __m256 p0 = _mm256_permute2f128_ps(q0, q2, 0x20), p1 = _mm256_permute2f128_ps(q0, q2, 0x31);
    const __m256 p2 = _mm256_permute2f128_ps(q1, q3, 0x20), p3 = _mm256_permute2f128_ps(q1, q3, 0x31);
    const __m256d t0 = _mm256_castps_pd(_mm256_unpacklo_ps(p0, p1)), t1 = _mm256_castps_pd(_mm256_unpackhi_ps(p0, p1));
    const __m256d t2 = _mm256_castps_pd(_mm256_unpacklo_ps(p2, p3)), t3 = _mm256_castps_pd(_mm256_unpackhi_ps(p2, p3));
    column[0] = _mm256_castpd_ps(_mm256_unpacklo_pd(t0, t2));
    column[1] = _mm256_castpd_ps(_mm256_unpackhi_pd(t0, t2));
    column[2] = _mm256_castpd_ps(_mm256_unpacklo_pd(t1, t3));
    column[3] = _mm256_castpd_ps(_mm256_unpackhi_pd(t1, t3));
}

// A group's out rows eight frames at a time, as one vector per lane and
// channel; with kLater the gains' products are taken here, one row turned,
// not two. The gains are read once: the bus stores could alias them.
template <bool kLater>
struct OutColumns {
    __m256 gainLeft[kLanes], gainRight[kLanes];
    explicit OutColumns(const LaneGroup& q) noexcept {
        for (int l = 0; l < kLanes; ++l) {
            gainLeft[l] = kLater ? _mm256_set1_ps(q.gainLeft[l]) : _mm256_setzero_ps();
            gainRight[l] = kLater ? _mm256_set1_ps(q.gainRight[l]) : _mm256_setzero_ps();
        }
    }
    [[gnu::always_inline]] void At(const LaneGroup& q, int i, __m256 left[kLanes],
                                   __m256 right[kLanes]) const noexcept {
        if constexpr (kLater) {
            __m256 b[kLanes];
            LaneColumns(q.outLeft + i, b);
            for (int l = 0; l < kLanes; ++l) {
                left[l] = _mm256_mul_ps(gainLeft[l], b[l]);
                right[l] = _mm256_mul_ps(gainRight[l], b[l]);
            }
        } else {
            LaneColumns(q.outLeft + i, left);
            LaneColumns(q.outRight + i, right);
        }
    }
};

// The frames after the last eight, sample by sample, lane by lane.
void AddTail(const LaneGroup& q, float* const* busLeft, float* const* busRight, int i, int n) noexcept {
    for (; i < n; ++i)
        for (int l = 0; l < kLanes; ++l) {
            busLeft[l][i] += OutLeft(q, i, l);
            busRight[l][i] += OutRight(q, i, l);
        }
}

// Eight frames at a time, every lane on two channels; bit l - 1 of Joined:
// lane l has lane l - 1's pair of busses, so their sums stay in registers,
// lane by lane, and each bus sample takes the same adds in the same order
// as frame by frame.
template <unsigned Joined, bool kLater>
[[gnu::always_inline]] inline void AddStereoLanes(const LaneGroup& q, float* const* busLeft, float* const* busRight,
                                                  int n) noexcept {
    const OutColumns<kLater> columns(q);
    // The pointers in locals, read once: the bus stores could alias them.
    float* left[kLanes];
    float* right[kLanes];
    for (int l = 0; l < kLanes; ++l) {
        left[l] = busLeft[l];
        right[l] = busRight[l];
    }
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 outLeft[kLanes], outRight[kLanes];
        columns.At(q, i, outLeft, outRight);
        __m256 sumLeft = _mm256_setzero_ps(), sumRight = _mm256_setzero_ps();
        for (int l = 0; l < kLanes; ++l) {
            if (l == 0 || (Joined >> (l - 1) & 1u) == 0) {
                sumLeft = _mm256_loadu_ps(left[l] + i);
                sumRight = _mm256_loadu_ps(right[l] + i);
            }
            sumLeft = _mm256_add_ps(sumLeft, outLeft[l]);
            sumRight = _mm256_add_ps(sumRight, outRight[l]);
            if (l == kLanes - 1 || (Joined >> l & 1u) == 0) {
                _mm256_storeu_ps(left[l] + i, sumLeft);
                _mm256_storeu_ps(right[l] + i, sumRight);
            }
        }
    }
    AddTail(q, busLeft, busRight, i, n);
}

// Some lane on one channel: left, then right, lane by lane.
template <bool kLater>
void AddLanes(const LaneGroup& q, float* const* busLeft, float* const* busRight, int n) noexcept {
    const OutColumns<kLater> columns(q);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256 left[kLanes], right[kLanes];
        columns.At(q, i, left, right);
        for (int l = 0; l < kLanes; ++l) {
            float* const bl = busLeft[l] + i;
            float* const br = busRight[l] + i;
            if (bl == br) {
                _mm256_storeu_ps(bl, _mm256_add_ps(_mm256_add_ps(_mm256_loadu_ps(bl), left[l]), right[l]));
                continue;
            }
            _mm256_storeu_ps(bl, _mm256_add_ps(_mm256_loadu_ps(bl), left[l]));
            _mm256_storeu_ps(br, _mm256_add_ps(_mm256_loadu_ps(br), right[l]));
        }
    }
    AddTail(q, busLeft, busRight, i, n);
}

// One group by the pattern of its busses, each shape inlined.
template <bool kLater>
void AddGroup(const LaneGroup& q, float* const* left, float* const* right, bool stereo, unsigned joined,
              int n) noexcept {
    if (!stereo) return AddLanes<kLater>(q, left, right, n);
    switch (joined) {
        case 0:
            return AddStereoLanes<0, kLater>(q, left, right, n);
        case 1:
            return AddStereoLanes<1, kLater>(q, left, right, n);
        case 2:
            return AddStereoLanes<2, kLater>(q, left, right, n);
        case 3:
            return AddStereoLanes<3, kLater>(q, left, right, n);
        case 4:
            return AddStereoLanes<4, kLater>(q, left, right, n);
        case 5:
            return AddStereoLanes<5, kLater>(q, left, right, n);
        case 6:
            return AddStereoLanes<6, kLater>(q, left, right, n);
        default:
            return AddStereoLanes<7, kLater>(q, left, right, n);
    }
}

void Avx2Ops::AddGroups(const LaneGroup* const* groups, int count, float* const* busLeft, float* const* busRight,
                        int n) noexcept {
    for (int g = 0; g < count; ++g) {
        float* const* left = busLeft + g * kLanes;
        float* const* right = busRight + g * kLanes;
        // The four lanes' pointers side by side: which lane has one channel,
        // and which has the lane before's pair (each lane beside the one before).
        const __m256i ls = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(left));
        const __m256i rs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(right));
        const __m256i before = _mm256_and_si256(_mm256_cmpeq_epi64(ls, _mm256_permute4x64_epi64(ls, 0x90)),
                                                _mm256_cmpeq_epi64(rs, _mm256_permute4x64_epi64(rs, 0x90)));
        const bool stereo = _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(ls, rs))) == 0;
        const unsigned joined = static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(before))) >> 1;
        const LaneGroup& q = *groups[g];
        if (q.gainsLater)
            AddGroup<true>(q, left, right, stereo, joined, n);
        else
            AddGroup<false>(q, left, right, stereo, joined, n);
    }
    // The shapes end in a tail call to AddTail, after which the compiler
    // leaves the registers' upper halves dirty: the caller's SSE code (the
    // control's exp and pow) would then run several times slower.
    _mm256_zeroupper();
}

inline Avx2Ops::D operator+(const Avx2Ops::D& a, const Avx2Ops::D& b) noexcept { return {_mm256_add_pd(a.v, b.v)}; }
inline Avx2Ops::D operator-(const Avx2Ops::D& a, const Avx2Ops::D& b) noexcept { return {_mm256_sub_pd(a.v, b.v)}; }
inline Avx2Ops::D operator*(const Avx2Ops::D& a, const Avx2Ops::D& b) noexcept { return {_mm256_mul_pd(a.v, b.v)}; }
inline Avx2Ops::D operator/(const Avx2Ops::D& a, const Avx2Ops::D& b) noexcept { return {_mm256_div_pd(a.v, b.v)}; }
inline Avx2Ops::F operator+(const Avx2Ops::F& a, const Avx2Ops::F& b) noexcept { return {_mm_add_ps(a.v, b.v)}; }
inline Avx2Ops::F operator-(const Avx2Ops::F& a, const Avx2Ops::F& b) noexcept { return {_mm_sub_ps(a.v, b.v)}; }
inline Avx2Ops::F operator*(const Avx2Ops::F& a, const Avx2Ops::F& b) noexcept { return {_mm_mul_ps(a.v, b.v)}; }

}  // namespace

constexpr LaneKernels kAvx2Kernels = stages::MakeKernels<Avx2Ops>();

const LaneKernels& Avx2LaneKernels() noexcept { return kAvx2Kernels; }

}  // namespace zelk
