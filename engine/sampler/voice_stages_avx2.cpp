// The stage kernels on AVX2 registers. Built with -mavx2 and without FMA
// contraction; nothing here is called unless the processor has AVX2, and
// nothing but the kernels is compiled here, so no AVX2 code is shared with
// the rest of the module.
#include <immintrin.h>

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
    static F ClampUnit(const F& a) noexcept {
        const __m128 one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
        const __m128 above = _mm_cmp_ps(one, a.v, _CMP_LT_OQ);
        const __m128 below = _mm_cmp_ps(a.v, minusOne, _CMP_LT_OQ);
        return {_mm_blendv_ps(_mm_blendv_ps(a.v, one, above), minusOne, below)};
    }
};

inline Avx2Ops::D operator+(const Avx2Ops::D& a, const Avx2Ops::D& b) noexcept { return {_mm256_add_pd(a.v, b.v)}; }
inline Avx2Ops::D operator-(const Avx2Ops::D& a, const Avx2Ops::D& b) noexcept { return {_mm256_sub_pd(a.v, b.v)}; }
inline Avx2Ops::D operator*(const Avx2Ops::D& a, const Avx2Ops::D& b) noexcept { return {_mm256_mul_pd(a.v, b.v)}; }
inline Avx2Ops::F operator+(const Avx2Ops::F& a, const Avx2Ops::F& b) noexcept { return {_mm_add_ps(a.v, b.v)}; }
inline Avx2Ops::F operator-(const Avx2Ops::F& a, const Avx2Ops::F& b) noexcept { return {_mm_sub_ps(a.v, b.v)}; }
inline Avx2Ops::F operator*(const Avx2Ops::F& a, const Avx2Ops::F& b) noexcept { return {_mm_mul_ps(a.v, b.v)}; }

}  // namespace

constexpr LaneKernels kAvx2Kernels = stages::MakeKernels<Avx2Ops>();

const LaneKernels& Avx2LaneKernels() noexcept { return kAvx2Kernels; }

}  // namespace zelk
