// The stage kernels on plain arrays of four, for any x86-64 processor.
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/sampler/voice_stages.h"

namespace zelk {

namespace {

// Supplies the lane operations that the shared stage templates are written against, each done as a
// loop or a braced list over four array elements. MakeKernels is instantiated with this type to
// fill a constant table of function pointers, and ScalarLaneKernels hands that table out. The
// templates load rows into the small value structs, combine them through these static functions
// and the operators below, and store them back. Nothing here keeps state between calls. Results
// have to match the AVX2 lanes bit for bit, so NaN, signed zero and the order of float adds matter
// throughout.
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
    // Masks are as wide as the doubles they select, all ones or zero per lane when they come from
    // Compare.
    struct DM {
        std::uint64_t v[kLanes];
    };
    // Holds pointers only, so the samples have to outlive it.
    struct P {
        const float* v[kLanes];
    };

    // Element reads need no special alignment, but a caller shared with the AVX2 lanes still has
    // to pass 32-byte aligned memory, since the load there requires it.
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
    // Any nonzero lane counts as set, while the AVX2 blend looks at the top bit alone; the two
    // agree as long as mask lanes are all ones or zero.
    static F Select(const M& m, const F& set, const F& clear) noexcept {
        F r;
        for (int l = 0; l < kLanes; ++l) r.v[l] = m.v[l] != 0 ? set.v[l] : clear.v[l];
        return r;
    }
    static D Set(double a) noexcept { return {{a, a, a, a}}; }
    // A plain product is enough here: multiplying by two and adding a value to itself give the
    // same bits.
    static D Multiplier(double a) noexcept { return Set(a); }
    static DM LoadDM(const std::uint64_t* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    template <class Test>
    static DM Compare(const D& a, const D& b, Test test) noexcept {
        DM r;
        // A comparison with NaN is false and gives a zero lane, as the ordered AVX2 predicates do.
        for (int l = 0; l < kLanes; ++l) r.v[l] = test(a.v[l], b.v[l]) ? ~std::uint64_t{0} : 0;
        return r;
    }
    static DM Lt(const D& a, const D& b) noexcept {
        return Compare(a, b, [](double x, double y) { return x < y; });
    }
    static DM Le(const D& a, const D& b) noexcept {
        return Compare(a, b, [](double x, double y) { return x <= y; });
    }
    static DM Ge(const D& a, const D& b) noexcept {
        return Compare(a, b, [](double x, double y) { return x >= y; });
    }
    static DM And(const DM& a, const DM& b) noexcept {
        return {{a.v[0] & b.v[0], a.v[1] & b.v[1], a.v[2] & b.v[2], a.v[3] & b.v[3]}};
    }
    static DM Or(const DM& a, const DM& b) noexcept {
        return {{a.v[0] | b.v[0], a.v[1] | b.v[1], a.v[2] | b.v[2], a.v[3] | b.v[3]}};
    }
    // b and not a.
    static DM AndNot(const DM& a, const DM& b) noexcept {
        return {{~a.v[0] & b.v[0], ~a.v[1] & b.v[1], ~a.v[2] & b.v[2], ~a.v[3] & b.v[3]}};
    }
    static bool Any(const DM& m) noexcept { return (m.v[0] | m.v[1] | m.v[2] | m.v[3]) != 0; }
    static std::uint32_t Bits(const DM& m) noexcept {
        std::uint32_t b = 0;
        // Lane l becomes bit l, so lanes 0 and 2 set give 1 | 4 = 5, the same layout as movemask.
        for (int l = 0; l < kLanes; ++l) b |= (m.v[l] != 0 ? 1u : 0u) << l;
        return b;
    }
    static M NarrowMask(const DM& m) noexcept {
        M r;
        // Keeps the low half of each lane: all ones stays all ones in 32 bits, and zero stays
        // zero.
        for (int l = 0; l < kLanes; ++l) r.v[l] = static_cast<std::uint32_t>(m.v[l]);
        return r;
    }
    static D SelectD(const DM& m, const D& set, const D& clear) noexcept {
        D r;
        for (int l = 0; l < kLanes; ++l) r.v[l] = m.v[l] != 0 ? set.v[l] : clear.v[l];
        return r;
    }
    // The larger, or b where they do not compare (as maxpd).
    static D LoadLanes(const double* a, const double* b, const double* c, const double* d) noexcept {
        return {{*a, *b, *c, *d}};
    }
    static D Abs(const D& a) noexcept {
        D r;
        for (int l = 0; l < kLanes; ++l) r.v[l] = std::fabs(a.v[l]);
        return r;
    }
    // a with its sign bits flipped where signs has them.
    static D FlipSign(const D& a, const D& signs) noexcept {
        D r;
        // Only bit 63 of signs takes part, so a signs lane of -0.0 negates and +0.0 leaves the
        // value alone. The AVX2 xor takes every bit, so signs lanes should hold nothing but a
        // sign.
        for (int l = 0; l < kLanes; ++l)
            r.v[l] = std::bit_cast<double>(std::bit_cast<std::uint64_t>(a.v[l]) ^
                                           (std::bit_cast<std::uint64_t>(signs.v[l]) & (std::uint64_t{1} << 63)));
        return r;
    }
    static D Max(const D& a, const D& b) noexcept {
        D r;
        // Equal values also take b, so +0.0 against -0.0 yields whichever is second; std::max
        // would return the first.
        for (int l = 0; l < kLanes; ++l) r.v[l] = a.v[l] > b.v[l] ? a.v[l] : b.v[l];
        return r;
    }
    static D Min(const D& a, const D& b) noexcept {
        D r;
        // Same rule as Max: a tie or a NaN on either side yields b.
        for (int l = 0; l < kLanes; ++l) r.v[l] = a.v[l] < b.v[l] ? a.v[l] : b.v[l];
        return r;
    }
    static P LoadP(const float* const* p) noexcept { return {{p[0], p[1], p[2], p[3]}}; }
    // Each lane's sample at its position, truncated (0 to 2^31 - 1).
    static F Gather(const P& samples, const D& position) noexcept {
        F r;
        // The cast drops the fraction, so position 7.9 reads index 7. A position outside the int32
        // range would make the conversion undefined.
        for (int l = 0; l < kLanes; ++l) r.v[l] = samples.v[l][static_cast<std::int32_t>(position.v[l])];
        return r;
    }
    // The plain lanes leave the cache to the processor.
    static void Prefetch(const P&, const D&) noexcept {}
    static D Floor(const D& a) noexcept {
        D r;
        for (int l = 0; l < kLanes; ++l) r.v[l] = std::floor(a.v[l]);
        return r;
    }
    // The voice's clamp to -1..1.
    static F ClampUnit(const F& a) noexcept {
        F r;
        // Both tests fail for NaN, which therefore passes through unchanged.
        for (int l = 0; l < kLanes; ++l) r.v[l] = a.v[l] < -1.0f ? -1.0f : (1.0f < a.v[l] ? 1.0f : a.v[l]);
        return r;
    }
    // Group by group, sample by sample, lane by lane: the order every path keeps.
    static void AddGroups(const LaneGroup* const* groups, int count, float* const* busLeft, float* const* busRight,
                          int n) noexcept {
        for (int g = 0; g < count; ++g) {
            const LaneGroup& q = *groups[g];
            // Each group owns kLanes consecutive entries of the bus arrays, so lane 1 of group 2
            // uses entry 2 * 4 + 1 = 9.
            float* const* left = busLeft + g * kLanes;
            float* const* right = busRight + g * kLanes;
            for (int i = 0; i < n; ++i)
                for (int l = 0; l < kLanes; ++l) {
                    // Several lanes, or both channels of one lane, may point at the same bus. Each
                    // += rereads the sample, so those adds pile up, left before right; float
                    // addition is not associative, so another order could change the last bits.
                    left[l][i] += OutLeft(q, i, l);
                    right[l][i] += OutRight(q, i, l);
                }
        }
    }
};

// Shared by the double and float operators; T needs only an array v of kLanes elements.
template <class T, class Op>
T LaneWise(const T& a, const T& b, Op op) noexcept {
    T r;
    for (int l = 0; l < kLanes; ++l) r.v[l] = op(a.v[l], b.v[l]);
    return r;
}
using D = ScalarOps::D;
using F = ScalarOps::F;
// The operators sit in the namespace that encloses ScalarOps, so argument-dependent lookup finds
// them from inside the templates in zelk::stages.
D operator+(const D& a, const D& b) noexcept {
    return LaneWise(a, b, [](double x, double y) { return x + y; });
}
D operator-(const D& a, const D& b) noexcept {
    return LaneWise(a, b, [](double x, double y) { return x - y; });
}
D operator*(const D& a, const D& b) noexcept {
    return LaneWise(a, b, [](double x, double y) { return x * y; });
}
D operator/(const D& a, const D& b) noexcept {
    return LaneWise(a, b, [](double x, double y) { return x / y; });
}
F operator+(const F& a, const F& b) noexcept {
    return LaneWise(a, b, [](float x, float y) { return x + y; });
}
F operator-(const F& a, const F& b) noexcept {
    return LaneWise(a, b, [](float x, float y) { return x - y; });
}
F operator*(const F& a, const F& b) noexcept {
    return LaneWise(a, b, [](float x, float y) { return x * y; });
}

}  // namespace

// Built at compile time, so the table is ready before any dynamic initialisation runs and the
// reference returned below stays valid for the whole program.
constexpr LaneKernels kScalarKernels = stages::MakeKernels<ScalarOps>();

const LaneKernels& ScalarLaneKernels() noexcept { return kScalarKernels; }

}  // namespace zelk
