/*
 * Turns drags, clicks and wheel movement into whole values, and maps the master knob to decibels
 * and back. The functions hold no state: a drag is worked out afresh from its start value and
 * position, and the caller keeps the wheel's remainder.
 */
#include "ui/widgets/value_steps.h"

#include <algorithm>
#include <cmath>

namespace zelk::vst3::winui {

namespace {

constexpr double kWheelStepsPerRange = 1.0 / 48.0;
constexpr double kFineWheelStepsPerRange = 1.0 / 144.0;

}  // namespace

std::int32_t RoundToInt(double value) { return static_cast<std::int32_t>(std::lround(value)); }

std::int32_t ClampToRange(double value, double minimum, double maximum) {
    // The upper limit wins over the lower when they cross, as the toolkit's clamp does.
    return static_cast<std::int32_t>(std::min(std::max(value, minimum), maximum));
}

double ValueFraction(double value, double minimum, double maximum) {
    const double range = maximum - minimum;
    return range > 0 ? (value - minimum) / range : 0.0;
}

double PointerAngle(double fraction) { return fraction * kKnobTravelDegrees - kKnobTravelDegrees / 2; }

std::int32_t KnobDragValue(std::int32_t startValue, double startY, double y, double minimum, double maximum) {
    // View y grows downwards, so moving up raises the value: 60 units up over a range of 0 to 127
    // is 31.75, rounded to 32.
    const double moved = RoundToInt((startY - y) / kKnobDragSpan * (maximum - minimum));
    return ClampToRange(startValue + moved, minimum, maximum);
}

std::int32_t SegmentDragValue(std::int32_t startValue, double startY, double y, double minimum, double maximum) {
    return ClampToRange(startValue + RoundToInt((startY - y) / kSegmentDragStep), minimum, maximum);
}

std::int32_t SliderValueFromX(double x, double left, double width) {
    const double fraction = std::clamp((x - left) / std::max(width, 1.0), 0.0, 1.0);
    return RoundToInt(fraction * kSliderMaximum);
}

std::int32_t WheelStepAccumulator(double delta, std::int32_t range, bool fine, double& carry) {
    if (range < 1) return 0;
    const double x = range * (fine ? kFineWheelStepsPerRange : kWheelStepsPerRange) * delta + carry;
    const double steps = std::trunc(x);
    // Truncation is towards zero, so the remainder keeps the sign of x: range 100 and a plain
    // delta of 1 give 2.08, which is 2 steps with 0.08 carried.
    carry = x - steps;
    return static_cast<std::int32_t>(steps);
}

std::int32_t MasterDbFromKnob(double fraction) {
    // Not a number counts as the bottom of the range.
    const double f = fraction > 0 ? std::min(fraction, 1.0) : 0.0;
    if (f > 0.5) return RoundToInt(f * 24 - 12);
    // Both branches give 0 dB at 0.5; below that, 0.25 gives -14 and 0 gives -48.
    return RoundToInt((1 - std::sqrt(2 * f)) * -48);
}

double KnobFromMasterDb(double levelDb) {
    if (levelDb > 0) return levelDb / 24 + 0.5;
    // Solves the square root branch for the fraction: -12 gives 0.5 - 0.25 + 0.03125 = 0.28125.
    return 0.5 + levelDb / 48 + levelDb * levelDb / 4608;
}

}  // namespace zelk::vst3::winui
