// The arithmetic of the value controls: how far a drag, a wheel notch or a
// click moves a value, where a knob's pointer points, and the master
// level's curve. Plain functions, so they are checked without a view.
#pragma once

#include <cstdint>

namespace zelk::vst3::winui {

// Half away from zero, as every value control rounds.
std::int32_t RoundToInt(double value);
std::int32_t ClampToRange(double value, double minimum, double maximum);

// A knob's position 0..1; 0 when the range is not positive.
double ValueFraction(double value, double minimum, double maximum);
// Degrees clockwise from 12 o'clock: -140 at the minimum, +140 at the maximum.
double PointerAngle(double fraction);
inline constexpr double kKnobTravelDegrees = 280.0;

// Vertical travel, in units, that crosses a knob's whole range.
inline constexpr double kKnobDragSpan = 240.0;
// Vertical travel, in units, of one step of a seven-segment display.
inline constexpr double kSegmentDragStep = 11.0;
std::int32_t KnobDragValue(std::int32_t startValue, double startY, double y, double minimum, double maximum);
std::int32_t SegmentDragValue(std::int32_t startValue, double startY, double y, double minimum, double maximum);

// The slider's fixed range and the value a click at x gives.
inline constexpr std::int32_t kSliderMaximum = 1000;
std::int32_t SliderValueFromX(double x, double left, double width);

// Whole wheel steps for delta over a range; the fraction left over stays in
// carry for the next notch. Fine steps are a third of plain ones.
std::int32_t WheelStepAccumulator(double delta, std::int32_t range, bool fine, double& carry);

// The master-level knob (fraction = value / 1000) and the master output
// level in whole decibels, -48..+12, 0 dB at the middle.
inline constexpr std::int32_t kMasterKnobMaximum = 1000;
std::int32_t MasterDbFromKnob(double fraction);
double KnobFromMasterDb(double levelDb);

}  // namespace zelk::vst3::winui
