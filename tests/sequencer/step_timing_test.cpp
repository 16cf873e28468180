/*
 * Checks the arithmetic that places steps in time and picks which lane step a running counter
 * plays. StepLength and SwingOffset together give a step's beat, while StepIndexForDirection maps
 * a counter to an index, including the two random orders. The functions take all they need as
 * arguments, so results are repeatable and negative counters work as well.
 */
#include "engine/sequencer/step_timing.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zelk {
namespace {

// Below 100 a code gives 4 / code beats. A leading 1 multiplies by 1.5, so 116 is 0.375; a leading
// 2 by two thirds, so 216 is a sixth. Zero or negative note values count as 1.
TEST(StepTiming, StepLengths) {
    const struct {
        int code;
        double beats;
    } cases[] = {
        {16, 0.25},       {8, 0.5}, {4, 1.0},  {1, 4.0},    {32, 0.125}, {116, 0.375},
        {216, 1.0 / 6.0}, {0, 4.0}, {-5, 4.0}, {316, 0.25}, {100, 6.0},  {200, 2.6666666666666665},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StepLength(c.code), c.beats) << c.code;
}

// Swing is the share of a sixteenth pair given to its first half: 75 percent of 0.5 puts step 1 at
// 0.375. It is limited to 75, moves thirty-second steps that fall on an odd sixteenth, and leaves
// eighths, dotted and triplet steps alone.
TEST(StepTiming, SwingPlacesSteps) {
    const struct {
        int step;
        int resolution;
        int swing;
        double time;
    } cases[] = {
        {1, 16, 75, 0.375},  {2, 16, 75, 0.5},        {1, 16, 60, 0.30},    {3, 16, 100, 0.875},    {1, 8, 75, 0.5},
        {1, 116, 75, 0.375}, {1, 216, 75, 1.0 / 6.0}, {2, 32, 75, 0.375},   {6, 32, 75, 0.875},     {10, 32, 75, 1.375},
        {1, 32, 75, 0.125},  {1, 16, 50, 0.25},       {-1, 16, 75, -0.125}, {1, 12, 75, 1.0 / 3.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SwingOffset(c.step, c.resolution, c.swing) + c.step * StepLength(c.resolution), c.time, 1e-12)
            << "step " << c.step << " res " << c.resolution << " swing " << c.swing;
}

std::vector<int> Order(int direction, int last, int count, int track = 0) {
    std::vector<int> out;
    for (int c = 0; c < count; ++c) out.push_back(StepIndexForDirection(c, last, direction, track));
    return out;
}

TEST(StepTiming, Directions) {
    EXPECT_EQ(Order(0, 4, 6), (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(Order(1, 4, 6), (std::vector<int>{3, 2, 1, 0, 3, 2}));
    // Direction 2 turns without repeating the ends, a period of 6 for four steps; direction 3
    // plays each end twice, a period of 8.
    EXPECT_EQ(Order(2, 4, 8), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));
    EXPECT_EQ(Order(3, 4, 10), (std::vector<int>{0, 1, 2, 3, 3, 2, 1, 0, 0, 1}));
    EXPECT_EQ(Order(9, 4, 5), (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(StepIndexForDirection(-1, 4, 0, 0), 3);
    EXPECT_EQ(StepIndexForDirection(-1, 4, 2, 0), 1);
    // Lengths below 1 count as one step. A turning period of 2 * (last - 1) would be 0 there, so
    // this needs its own handling.
    for (int direction = 0; direction <= 6; ++direction)
        for (int last : {1, 0, -3})
            for (int c = -3; c < 5; ++c) EXPECT_EQ(StepIndexForDirection(c, last, direction, 2), 0);
}

TEST(StepTiming, RandomIsRepeatableAndPerTrack) {
    std::vector<int> a = Order(4, 16, 64, 0), b = Order(4, 16, 64, 1);
    EXPECT_EQ(a, Order(4, 16, 64, 0));
    EXPECT_NE(a, b);
    for (int s : a) EXPECT_TRUE(s >= 0 && s < 16);
    // A clear top bit keeps the hash non-negative if it is read as signed.
    EXPECT_EQ(RandomStepHash(12345, 3) >> 63, 0u);
    EXPECT_EQ(RandomStepHash(-7, 2), RandomStepHash(-7, 2));
}

TEST(StepTiming, SmartRandomPlaysEveryStepOncePerCycle) {
    for (int n : {1, 2, 8, 16, 64}) {
        for (int track = 0; track < 6; ++track) {
            // Cycle -1 covers counters -n to -1, before the start.
            for (int cycle = -1; cycle < 3; ++cycle) {
                std::set<int> seen;
                for (int k = 0; k < n; ++k) seen.insert(SmartRandomStepIndex(cycle * n + k, n, track));
                // n different values between 0 and n - 1 mean that each step occurs exactly once.
                EXPECT_EQ(static_cast<int>(seen.size()), n) << "n " << n << " track " << track;
                EXPECT_EQ(*seen.begin(), 0);
                EXPECT_EQ(*seen.rbegin(), n - 1);
            }
        }
    }
    const std::vector<int> t0 = Order(5, 8, 16, 0);
    EXPECT_NE(t0, Order(5, 8, 16, 1));
    // The order is shuffled anew for the next cycle.
    EXPECT_NE(std::vector<int>(t0.begin(), t0.begin() + 8), std::vector<int>(t0.begin() + 8, t0.end()));
    // A length of 200 is limited to the lane's 64 steps.
    EXPECT_EQ(StepIndexForDirection(5, 200, 5, 0), SmartRandomStepIndex(5, 64, 0));
}

}  // namespace
}  // namespace zelk
