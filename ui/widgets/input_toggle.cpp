/*
 * Draws a switch as a dot and a label centred together, with colours chosen by the mode. The mouse
 * is left to PressableControl: a press changes the frame and fill, while the mode changes only
 * through setMode.
 */
#include "ui/widgets/input_toggle.h"

#include <string>

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using VSTGUI::CDrawContext;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr double kRadius = 1.6;
constexpr double kFontSize = 8.6;
constexpr double kSpacing = 0.7;
constexpr double kDot = 7.0;
constexpr double kDotGap = 6.0;

}  // namespace

InputToggle::InputToggle(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag)
    : PressableControl(rect, listener, tag) {}

// Any mode other than 1 and 2 reads as off. draw applies the same rule to its colours, so a new
// mode has to be added in both places.
std::string_view InputToggle::Label(std::int32_t mode) {
    if (mode == 1) return "INPUT ON";
    if (mode == 2) return "RESAMPLE";
    return "INPUT OFF";
}

void InputToggle::setMode(std::int32_t mode) { Change(mode_, mode); }

void InputToggle::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const bool off = mode_ != 1 && mode_ != 2;
    if (isPressed()) {
        FillRoundRect(context, view, kRadius, UiPalette::ControlFill);
        // The extra 0.5 adds to the helper's own inset, so the pressed frame covers 0.5 to 1.5
        // units inside the edge.
        StrokeInsetRoundRect(context, InsetRect(view, 0.5), kRadius, ScaleAlpha(UiPalette::Accent, 0.8), 1.0);
    } else {
        StrokeInsetRoundRect(context, view, kRadius, off ? UiPalette::InputSwitchBorderOff : UiPalette::InputSwitchOn,
                             1.0);
    }
    const std::string label(Label(mode_));
    context->setFont(MakeSemiboldFont(kFontSize));
    // One spacing is added for every character, the last included: 8 x 0.7 = 5.6 for the eight of
    // "INPUT ON". Counting bytes works because the labels are plain ASCII.
    const double labelWidth = context->getStringWidth(label) + kSpacing * static_cast<double>(label.size());
    // Dot, gap and label are centred as one block: with a label 47 wide in a view 100 wide, the
    // block is 60, the dot starts at 20 and the label at 33.
    const double x0 = view.left + (view.getWidth() - (kDot + kDotGap + labelWidth)) / 2;
    const double middle = view.top + view.getHeight() / 2;
    context->setFillColor(off ? UiPalette::InputSwitchDotOff : UiPalette::InputSwitchOn);
    context->drawEllipse(CRect(x0, middle - kDot / 2, x0 + kDot, middle + kDot / 2), VSTGUI::kDrawFilled);
    context->setFontColor(off ? UiPalette::TextMuted : UiPalette::TextTitle);
    const double spanLeft = x0 + kDot + kDotGap;
    DrawSpacedTextCentred(context, label, CRect(spanLeft, view.top, spanLeft + labelWidth, view.bottom), kSpacing);
    setDirty(false);
}

}  // namespace zelk::vst3::winui
