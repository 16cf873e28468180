// The read kernels on their own: over a run of frames they leave each
// lane's own LFO phase where AdvanceLfoPhase leaves it frame by frame, bit
// for bit, wherever in the run (or how close to 1) the phase wraps. The
// rendered samples hide such a difference: the phase reaches the sound only
// through the low-pass index it rounds to.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/sampler/lfo.h"
#include "engine/sampler/voice_lanes.h"

namespace zelk {
namespace {

constexpr std::uint64_t kYes = ~std::uint64_t{0};

// The frames a lane on its own LFO reads in place of its slot's: steady.
const LfoPoint steadyLfo[kPieceFrames] = {};

struct PhaseCase {
    double phase[kLanes];
    double increment[kLanes];
};

// Four held lanes standing still on their own LFOs, none with an event.
void StillLanes(ReadLanes& r, LaneGroup& q, const float* sample, const PhaseCase& c) {
    r = ReadLanes{};
    const double infinity = std::numeric_limits<double>::infinity();
    for (int l = 0; l < kLanes; ++l) {
        r.upper[l] = infinity;
        r.lower[l] = -infinity;
        r.count[l] = 1.0;
        r.alive[l] = r.ownLfo[l] = r.lfoToLowPass[l] = kYes;
        r.level[l] = 1.0;
        r.phase[l] = c.phase[l];
        r.increment[l] = c.increment[l];
        r.sine[l] = 0.0;
        r.cosine[l] = 1.0;
        r.stepSine[l] = std::sin(0.01);
        r.stepCosine[l] = std::cos(0.01);
        r.depth[l] = 0.5;
        r.sampleGain[l] = 1.0f;
        r.samples[l] = sample;
        r.slotLfo[l] = steadyLfo;
        r.maxPitch[l] = 1.0;
    }
    r.offsetFrames = std::uint64_t{1} << (kPieceFrames - 1);
    r.x = q.x;
    r.envelope = q.envelope;
    r.lfoOffset = q.lfoOffset;
}

TEST(VoiceReadKernel, OwnLfoPhasesWrapAsTheVoiceWrapsThem) {
    const double justBelow = std::nextafter(1.0, 0.0);
    const PhaseCase cases[] = {
        {{0.99995, 0.9, 0.5, 0.0}, {1e-4, 0.003, 0.0078125, 0.02}},         // wraps early, midway, late, twice
        {{justBelow, 0.999999999, 0.0, 0.25}, {1e-17, 1e-12, 0.0, -1e-3}},  // rounding at 1, no step, backwards
        {{0.3, 0.3, 0.3, 0.3}, {1e-5, 1e-5, 1e-5, 0.011}},                  // only one lane wraps
        {{0.999, 0.1, 0.2, 0.98}, {0.7, 0.9, 0.999, 2.5}},                  // large steps, more than one a frame
    };
    std::vector<const LaneKernels*> kernels{&ScalarLaneKernels()};
    if (ProcessorHasAvx2()) kernels.push_back(&Avx2LaneKernels());
    const float sample[1] = {0.5f};
    for (const LaneKernels* k : kernels) {
        for (int n : {1, 17, kPieceFrames}) {
            for (const PhaseCase& c : cases) {
                static ReadLanes r;
                static LaneGroup q;
                StillLanes(r, q, sample, c);
                std::uint32_t events = 0;
                ASSERT_EQ(k->read(r, 0, n, events), n);
                for (int l = 0; l < kLanes; ++l) {
                    double expected = c.phase[l];
                    for (int i = 0; i < n; ++i) expected = AdvanceLfoPhase(expected, c.increment[l]);
                    EXPECT_EQ(std::memcmp(&r.phase[l], &expected, sizeof expected), 0)
                        << "lane " << l << " from " << c.phase[l] << " by " << c.increment[l] << " over " << n << ": "
                        << r.phase[l] << " against " << expected;
                }
            }
        }
    }
}

}  // namespace
}  // namespace zelk
