// The value controls' arithmetic: the master level curve both ways, the
// wheel's carried remainder, the knob's pointer travel.
#include <gtest/gtest.h>

#include "ui/widgets/value_steps.h"

namespace zelk::vst3::winui {
namespace {

TEST(ValueSteps, MasterCurveAtItsMarks) {
    struct Case {
        double fraction;
        std::int32_t db;
    };
    for (const Case c : {Case{0, -48}, Case{0.25, -14}, Case{0.5, 0}, Case{0.75, 6}, Case{1, 12}, Case{-1, -48},
                         Case{2, 12}, Case{0.0001, -47}}) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(MasterDbFromKnob(c.fraction), c.db);
    }
}

TEST(ValueSteps, MasterKnobPositionOfEveryLevelGivesThatLevelBack) {
    for (int db = -48; db <= 12; ++db) {
        SCOPED_TRACE(db);
        const double fraction = KnobFromMasterDb(db);
        EXPECT_GE(fraction, 0.0);
        EXPECT_LE(fraction, 1.0);
        EXPECT_EQ(MasterDbFromKnob(fraction), db);
    }
}

TEST(ValueSteps, WheelRemainderCarriesAcrossNotchesAndDirections) {
    double carry = 0;
    // Shift on a range of 100: 0.694 a notch.
    EXPECT_EQ(WheelStepAccumulator(1, 100, true, carry), 0);
    EXPECT_NEAR(carry, 0.694, 0.001);
    EXPECT_EQ(WheelStepAccumulator(1, 100, true, carry), 1);
    EXPECT_NEAR(carry, 0.389, 0.001);
    EXPECT_EQ(WheelStepAccumulator(1, 100, true, carry), 1);
    EXPECT_NEAR(carry, 0.083, 0.001);
    // Down: truncation toward zero keeps a negative remainder.
    carry = 0;
    EXPECT_EQ(WheelStepAccumulator(-1, 1000, false, carry), -20);
    EXPECT_NEAR(carry, -0.833, 0.001);
    // A range below one step moves nothing and leaves the carry alone.
    carry = 0.5;
    EXPECT_EQ(WheelStepAccumulator(1, 0, false, carry), 0);
    EXPECT_EQ(carry, 0.5);
}

TEST(ValueSteps, KnobPointerTravelsFromLowerLeftToLowerRight) {
    EXPECT_EQ(PointerAngle(ValueFraction(0, 0, 100)), -140);
    EXPECT_EQ(PointerAngle(ValueFraction(50, 0, 100)), 0);
    EXPECT_EQ(PointerAngle(ValueFraction(2, -2, 2)), 140);
    EXPECT_EQ(ValueFraction(5, 3, 3), 0);  // no range: the minimum position
    EXPECT_EQ(KnobDragValue(0, 100, 100 - 240, 3, 3), 3);
    EXPECT_EQ(SliderValueFromX(5, 0, 0), 1000);  // a zero width counts as one unit
}

}  // namespace
}  // namespace zelk::vst3::winui
