// The stage kernels on AVX2 registers. Built with -mavx2 and without FMA
// contraction; nothing here is called unless the processor has AVX2, and
// nothing but the kernels is compiled here, so no AVX2 code is shared with
// the rest of the module.
#include <immintrin.h>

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
        const __m128 low =
            _mm_insert_ps(_mm_load_ss(p[0] + static_cast<std::uint32_t>(a)), _mm_load_ss(p[1] + (a >> 32)), 0x10);
        const __m128 high =
            _mm_insert_ps(_mm_load_ss(p[2] + static_cast<std::uint32_t>(b)), _mm_load_ss(p[3] + (b >> 32)), 0x10);
        return {_mm_movelh_ps(low, high)};
    }
    // Asks for the cache lines of each lane's sample at its position (inside the sample).
    static void Prefetch(const P& samples, const D& position) noexcept {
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
};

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
