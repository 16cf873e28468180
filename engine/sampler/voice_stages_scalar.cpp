// The stage kernels on plain arrays of four, for any x86-64 processor.
#include <cstdint>

#include "engine/sampler/voice_stages.h"

namespace zelk {

namespace {

struct ScalarOps {
    struct D {
        double v[kLanes];
    };
    struct F {
        float v[kLanes];
    };
    struct M {
        std::uint32_t v[kLanes];
    };

    static D LoadD(const double* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    static void StoreD(double* p, const D& a) noexcept {
        for (int l = 0; l < kLanes; ++l) p[l] = a.v[l];
    }
    static F LoadF(const float* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    static void StoreF(float* p, const F& a) noexcept {
        for (int l = 0; l < kLanes; ++l) p[l] = a.v[l];
    }
    static M LoadM(const PassMask& m) noexcept { return {{m.lane[0], m.lane[1], m.lane[2], m.lane[3]}}; }
    static D Widen(const F& a) noexcept {
        D r;
        for (int l = 0; l < kLanes; ++l) r.v[l] = static_cast<double>(a.v[l]);
        return r;
    }
    static F Narrow(const D& a) noexcept {
        F r;
        for (int l = 0; l < kLanes; ++l) r.v[l] = static_cast<float>(a.v[l]);
        return r;
    }
    static F Select(const M& m, const F& set, const F& clear) noexcept {
        F r;
        for (int l = 0; l < kLanes; ++l) r.v[l] = m.v[l] != 0 ? set.v[l] : clear.v[l];
        return r;
    }
    // The voice's clamp to -1..1.
    static F ClampUnit(const F& a) noexcept {
        F r;
        for (int l = 0; l < kLanes; ++l) r.v[l] = a.v[l] < -1.0f ? -1.0f : (1.0f < a.v[l] ? 1.0f : a.v[l]);
        return r;
    }
};

template <class T, class Op>
T LaneWise(const T& a, const T& b, Op op) noexcept {
    T r;
    for (int l = 0; l < kLanes; ++l) r.v[l] = op(a.v[l], b.v[l]);
    return r;
}
using D = ScalarOps::D;
using F = ScalarOps::F;
D operator+(const D& a, const D& b) noexcept { return LaneWise(a, b, [](double x, double y) { return x + y; }); }
D operator-(const D& a, const D& b) noexcept { return LaneWise(a, b, [](double x, double y) { return x - y; }); }
D operator*(const D& a, const D& b) noexcept { return LaneWise(a, b, [](double x, double y) { return x * y; }); }
F operator+(const F& a, const F& b) noexcept { return LaneWise(a, b, [](float x, float y) { return x + y; }); }
F operator-(const F& a, const F& b) noexcept { return LaneWise(a, b, [](float x, float y) { return x - y; }); }
F operator*(const F& a, const F& b) noexcept { return LaneWise(a, b, [](float x, float y) { return x * y; }); }

}  // namespace

constexpr LaneKernels kScalarKernels = stages::MakeKernels<ScalarOps>();

const LaneKernels& ScalarLaneKernels() noexcept { return kScalarKernels; }

}  // namespace zelk
