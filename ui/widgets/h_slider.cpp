/*
 * Draws a horizontal slider and sets its value from the mouse position or the wheel. Press and
 * move share Follow, which turns x into a value, so a press jumps straight to the place clicked
 * instead of dragging relative to the thumb. draw paints track, ruler and thumb in that order, all
 * placed from the track rectangle at the top of the view. Modulation changes the picture and never
 * the control's value.
 */
#include "ui/widgets/h_slider.h"

#include <algorithm>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_palette.h"
#include "ui/widgets/value_steps.h"
#include "ui/widgets/wheel_stepping.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr float kDimmedOpacity = 0.7f;
constexpr double kRadius = 1.0;
constexpr int kTickCount = 21;
constexpr double kTickStart = 3.4;
constexpr double kTickSpanInset = 6.78;
constexpr double kTickGap = 2.59;
constexpr double kLongTick = 6.39;
constexpr double kShortTick = 3.5145;
constexpr double kLongTickOpacity = 0.35;
constexpr double kShortTickOpacity = 0.16;
constexpr double kThumbWidth = 20.8;
constexpr double kThumbHeight = 8.0;
constexpr double kGripLeft = 7.8;
constexpr double kGripRight = 13.0;
constexpr double kDimmedGripOpacity = 0.3;
constexpr double kBarHeight = 2.0;

// The thumb stays inside the track, so it travels the width less its own. On a track narrower than
// the thumb the travel is 0 and the thumb rests at the left edge.
double ThumbTravel(const CRect& track) { return std::max(track.getWidth() - kThumbWidth, 0.0); }

// The 0.001 fits a range of 0 to 1000 and must change together with kSliderMaximum. On a track
// 220.8 wide, value 250 puts the thumb's left edge at 50, and 1000 puts it at 200, its right edge
// on the track's end.
double ThumbLeft(const CRect& track, double value) { return track.left + value * 0.001 * ThumbTravel(track); }

}  // namespace

HSlider::HSlider(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag)
    : CControl(CRect(rect.left, rect.top, rect.right, rect.bottom + kRulerHeight), listener, tag),
      trackHeight_(rect.getHeight()) {
    setMin(0);
    setMax(static_cast<float>(kSliderMaximum));
    setValue(0);
}

void HSlider::setDimmed(bool dimmed) {
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    invalid();
}

void HSlider::setModulation(std::int32_t offset) {
    if (offset == modulation_) return;
    modulation_ = offset;
    invalid();
}

std::int32_t HSlider::valueFromPoint(const CPoint& where) const {
    const CRect& view = getViewSize();
    return SliderValueFromX(where.x, view.left, view.getWidth());
}

void HSlider::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const CRect track(view.left, view.top, view.right, view.top + trackHeight_);
    const float opacity = context->getGlobalAlpha();
    if (dimmed_) context->setGlobalAlpha(opacity * kDimmedOpacity);
    DrawTrack(context, track);
    DrawRuler(context, track);
    DrawThumb(context, track);
    // Restored whether dimmed or not, so the fade does not reach whatever is drawn next on this
    // context.
    context->setGlobalAlpha(opacity);
    setDirty(false);
}

void HSlider::DrawTrack(CDrawContext* context, const CRect& track) const {
    FillRoundRect(context, track, kRadius, UiPalette::SliderTrack);
    StrokeInsetRoundRect(context, track, kRadius, UiPalette::Hairline, 1.0);
    const double middle = track.top + trackHeight_ / 2;
    context->setFillColor(UiPalette::SliderCentreLine);
    context->drawRect(CRect(track.left, middle - 0.5, track.right, middle + 0.5), VSTGUI::kDrawFilled);
}

void HSlider::DrawRuler(CDrawContext* context, const CRect& track) const {
    // 21 ticks leave 20 gaps, hence 0.05; changing kTickCount means changing this factor. A track
    // 206.78 wide has a pitch of 10, with ticks from 3.4 to 203.4.
    const double pitch = 0.05 * std::max(track.getWidth() - kTickSpanInset, 0.0);
    const double top = track.bottom + kTickGap;
    context->setLineWidth(1.0);
    for (int i = 0; i < kTickCount; ++i) {
        // Even ticks are long and stronger, so both the first and the last are long.
        const bool even = i % 2 == 0;
        const double x = track.left + kTickStart + i * pitch;
        context->setFrameColor(ScaleAlpha(UiPalette::SliderTick, even ? kLongTickOpacity : kShortTickOpacity));
        context->drawLine(CPoint(x, top), CPoint(x, top + (even ? kLongTick : kShortTick)));
    }
}

void HSlider::DrawThumb(CDrawContext* context, const CRect& track) const {
    // Rounded to a whole step, so the thumb never rests between two values.
    const double value = RoundToInt(getValue());
    const double x = ThumbLeft(track, value);
    const double thumbTop = track.top + (trackHeight_ - kThumbHeight) / 2;
    const double halfThumb = kThumbWidth / 2;
    if (modulation_ != 0) {
        // Clamped to the range, so value 900 with offset 200 ends the bar at 1000.
        const double target = std::clamp(value + modulation_, 0.0, static_cast<double>(kSliderMaximum));
        const double from = x + halfThumb;
        const double to = ThumbLeft(track, target) + halfThumb;
        const double barTop = track.top + (trackHeight_ - kBarHeight) / 2;
        // The bar joins the thumb's centre now to its centre at the target. min and max order the
        // ends, since a negative offset puts the target on the left. The + 1 is half of
        // kBarHeight.
        FillRoundRect(context, CRect(std::min(from, to), barTop, std::max(from, to), track.top + trackHeight_ / 2 + 1),
                      kRadius, UiPalette::ModulationArc);
    }
    const CRect thumb(x, thumbTop, x + kThumbWidth, thumbTop + kThumbHeight);
    FillRoundRect(context, thumb, kRadius, UiPalette::SliderThumb);
    StrokeInsetRoundRect(context, thumb, kRadius, UiPalette::SliderThumbBorder, 1.0);
    // This comes on top of the overall fade: a dimmed grip has 0.3 x 0.7 = 0.21 of its normal
    // opacity.
    const VSTGUI::CColor grip = dimmed_ ? ScaleAlpha(UiPalette::SliderGrip, kDimmedGripOpacity) : UiPalette::SliderGrip;
    FillRoundRect(context, CRect(x + kGripLeft, thumb.top + 1, x + kGripRight, thumb.bottom - 1), kRadius, grip);
}

// wheelCarry_ is a member so that what one wheel event leaves in it is there for the next.
void HSlider::onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) { StepControlByWheel(*this, event, wheelCarry_); }

VSTGUI::CMouseEventResult HSlider::Follow(const CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
    ChangeControlValue(*this, static_cast<float>(valueFromPoint(where)));
    return VSTGUI::kMouseEventHandled;
}

VSTGUI::CMouseEventResult HSlider::onMouseDown(CPoint& where, const VSTGUI::CButtonState& buttons) {
    return Follow(where, buttons);
}

VSTGUI::CMouseEventResult HSlider::onMouseMoved(CPoint& where, const VSTGUI::CButtonState& buttons) {
    return Follow(where, buttons);
}

}  // namespace zelk::vst3::winui
