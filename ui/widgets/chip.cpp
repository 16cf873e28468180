/*
 * Draws a rounded button and turns mouse input into a value change, a click report or calls to a
 * drag callback. The setters write the state that draw reads later; draw chooses its colours from
 * isActive and the progress, then hands the text to drawText. Without a dragCallback,
 * PressableControl tracks the press, and a release accepted by EndPress flips a toggle or reports
 * a click. With one, press and move go straight to the callback and that tracking is never
 * started.
 */
#include "ui/widgets/chip.h"

#include <algorithm>
#include <utility>

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using VSTGUI::CButtonState;
using VSTGUI::CColor;
using VSTGUI::CDrawContext;
using VSTGUI::CMouseEventResult;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr float kDisabledOpacity = 0.42f;
constexpr float kDimmedOpacity = 0.45f;
constexpr double kSecondaryGapPerSize = 6.0 / 13.0;
constexpr double kMarkWidth = 1.4;

}  // namespace

Chip::Chip(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::string text,
           const WidgetStyle& style, bool toggle)
    : PressableControl(rect, listener, tag), text_(std::move(text)), style_(style), toggle_(toggle) {}

void Chip::setText(const std::string& text) { Change(text_, text); }
void Chip::setSecondaryText(const std::string& text) { Change(secondaryText_, text); }
// style_ is this chip's own copy, so recolouring one chip leaves others built from the same
// WidgetStyle as they were.
void Chip::setMainTextColor(const CColor& colour) { Change(style_.text, colour); }
void Chip::setFrameColor(const CColor& colour) { Change(style_.frame, colour); }
void Chip::setActiveColor(const CColor& colour) { Change(style_.activeFill, colour); }
void Chip::setActiveFrameColor(const CColor& colour) { Change(style_.activeFrame, colour); }
void Chip::setProgressColor(const CColor& colour) { Change(style_.progressFill, colour); }
void Chip::setTopLineColor(const CColor& colour) { Change(topLine_, colour); }
void Chip::setBottomLineColor(const CColor& colour) { Change(bottomLine_, colour); }

// Both colours are compared first, so changing one or both costs a single repaint and changing
// neither costs none.
void Chip::setTextColors(const CColor& colour, const CColor& activeColour) {
    if (colour == style_.secondaryText && activeColour == style_.secondaryActiveText) return;
    style_.secondaryText = colour;
    style_.secondaryActiveText = activeColour;
    invalid();
}

void Chip::setEnabled(bool enabled) { Change(enabled_, enabled); }
void Chip::setDimmed(bool dimmed) { Change(dimmed_, dimmed); }

void Chip::setProgress(double progress) {
    // Any negative is stored as -1, so going from -0.2 to -5 counts as no change; 1.7 is stored as
    // 1. A value that is not a number fails the >= test and also becomes -1.
    const double stored = progress >= 0.0 ? std::min(progress, 1.0) : -1.0;
    if (stored == progress_) return;
    progress_ = stored;
    invalid();
}

// A toggle is on above 0.5, the same threshold onMouseUp uses to flip it; the two must stay in
// step.
bool Chip::isActive() const { return (toggle_ && getValue() > 0.5f) || (isPressed() && style_.pressedLook); }

CMouseEventResult Chip::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton() || !enabled_) return VSTGUI::kMouseEventNotImplemented;
    if (!dragCallback) return PressableControl::onMouseDown(where, buttons);
    dragCallback(where, true);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult Chip::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    if (!dragCallback) return PressableControl::onMouseMoved(where, buttons);
    dragCallback(where, false);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult Chip::onMouseUp(CPoint& where, const CButtonState&) {
    if (dragCallback) return VSTGUI::kMouseEventHandled;
    // EndPress stands first so that it runs even if the chip was disabled while held; the other
    // order would skip it and leave the press open.
    const bool fires = EndPress(where) && enabled_;
    if (!fires) return VSTGUI::kMouseEventHandled;
    if (toggle_) {
        // The new value is stored before valueChanged, so a listener that reads the control sees
        // the state after the flip.
        setValue(getValue() <= 0.5f ? 1.f : 0.f);
        invalid();
        valueChanged();
    } else {
        ReportClick(*this);
    }
    return VSTGUI::kMouseEventHandled;
}

void Chip::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    // Lasts until draw returns, so it fades the text and the lines as well. Disabled wins over
    // dimmed; the two factors are not combined.
    const ScopedOpacity fade(context, !enabled_ ? kDisabledOpacity : dimmed_ ? kDimmedOpacity : 1.f);

    const CRect body(view.left, view.top + style_.topInset, view.right - style_.rightInset, view.bottom);
    const bool progressMode = enabled_ && progress_ >= 0.0;
    const bool active = isActive();
    // While progress shows, the body keeps its normal fill and frame so the progress fill stands
    // out, but the text still takes its active colours, even at progress 0.
    const bool lit = active && !progressMode;
    FillRoundRect(context, body, style_.cornerRadius, lit ? style_.activeFill : style_.fill);
    if (progressMode && progress_ > 0.0) {
        CRect previous;
        context->getClipRect(previous);
        CRect part = body;
        // The whole body is filled again through a clip cut at the fraction, which keeps the left
        // corners round and the leading edge straight. A body 80 wide at 0.25 shows 20 units of
        // progress.
        part.right = body.left + body.getWidth() * progress_;
        context->setClipRect(part);
        FillRoundRect(context, body, style_.cornerRadius, style_.progressFill);
        // The old clip must return before the frame is stroked, or the frame would be cut off at
        // the progress edge.
        context->setClipRect(previous);
    }
    StrokeInsetRoundRect(context, body, style_.cornerRadius, lit ? style_.activeFrame : style_.frame, 1.0);
    drawText(context, active || progressMode);

    if (style_.dropdownMark) {
        const double x = view.right - style_.textInset;
        const double y = view.top + view.getHeight() / 2;
        context->setFrameColor(UiPalette::TextDim);
        context->setLineWidth(kMarkWidth);
        context->setLineStyle(VSTGUI::kLineSolid);
        // Two strokes form a V 6.8 wide and 3.4 high, ending 2 units left of the text inset.
        context->drawLine(CPoint(x - 8.8, y - 1.7), CPoint(x - 5.4, y + 1.7));
        context->drawLine(CPoint(x - 5.4, y + 1.7), CPoint(x - 2.0, y - 1.7));
    }
    // Alpha 0, the initial value of both line colours, means no line.
    if (topLine_.alpha > 0) {
        context->setFillColor(topLine_);
        context->drawRect(CRect(view.left + 1, view.top, view.right - 1, view.top + 1), VSTGUI::kDrawFilled);
    }
    if (bottomLine_.alpha > 0) {
        context->setFillColor(bottomLine_);
        context->drawRect(CRect(view.left + 3, view.bottom - 1, view.right - 3, view.bottom), VSTGUI::kDrawFilled);
    }
    setDirty(false);
}

void Chip::drawText(CDrawContext* context, bool active) {
    const CRect& view = getViewSize();
    CColor colour = active ? style_.activeText : style_.text;
    if (!enabled_) colour = UiPalette::ChipDisabledText;
    const CRect textRect(view.left + style_.textInset, view.top, view.right - style_.textInset, view.bottom);
    const FontPtr font = style_.bold ? MakeBoldFont(style_.fontSize) : MakeSemiboldFont(style_.fontSize);
    context->setFont(font);
    context->setFontColor(colour);
    // Centring applies to a lone text; once there is a secondary text, both are placed by the code
    // below.
    if (style_.alignment == kAlignCentre && secondaryText_.empty()) {
        if (style_.letterSpacing <= 0)
            context->drawString(text_, textRect, VSTGUI::kCenterText, true);
        else
            DrawSpacedTextCentred(context, text_, textRect, style_.letterSpacing);
        return;
    }
    DrawSpacedText(context, text_, textRect, style_.letterSpacing, style_.alignment);
    if (secondaryText_.empty()) return;
    // Measured while the main font is still set on the context; after the switch to the secondary
    // font the width would be wrong.
    const double mainWidth = SpacedTextWidth(context, text_, style_.letterSpacing);
    CRect second = textRect;
    // The gap grows with the main font: 6 units at size 13, 12 at size 26.
    second.left = textRect.left + style_.fontSize * kSecondaryGapPerSize + mainWidth;
    context->setFont(MakeSemiboldFont(style_.secondaryFontSize));
    context->setFontColor(active ? style_.secondaryActiveText : style_.secondaryText);
    DrawSpacedText(context, secondaryText_, second, 0.0, kAlignLeft);
}

}  // namespace zelk::vst3::winui
