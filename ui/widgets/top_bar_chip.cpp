#include "ui/widgets/top_bar_chip.h"

#include <utility>

#include "ui/widgets/chip.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"

namespace zelk::vst3::winui {

using VSTGUI::CButtonState;
using VSTGUI::CColor;
using VSTGUI::CDrawContext;
using VSTGUI::CMouseEventResult;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr double kRadius = 2.0;
constexpr double kFontSize = 12.0;
constexpr double kIconGap = 6.0;
constexpr double kDimmedTextFactor = 0.35;

}  // namespace

TopBarChip::TopBarChip(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, std::string text,
                       std::int32_t icon)
    : CControl(rect, listener, tag), text_(std::move(text)), icon_(icon) {}

void TopBarChip::setOn(bool on) {
    if (on == on_) return;
    on_ = on;
    invalid();
}

void TopBarChip::setDimmed(bool dimmed) {
    if (dimmed == dimmedText_) return;
    dimmedText_ = dimmed;
    invalid();
}

void TopBarChip::setTextColor(const CColor& colour) {
    if (colour == textColour_) return;
    textColour_ = colour;
    invalid();
}

void TopBarChip::setAlert(bool alert) { alertStyle_ = alert; }

void TopBarChip::setColors(const CColor& fill, const CColor& text) {
    customFill_ = fill;
    customText_ = text;
    customColours_ = true;
    invalid();
}

void TopBarChip::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    invalid();
}

CMouseEventResult TopBarChip::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    setPressed(true);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult TopBarChip::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    setPressed(getViewSize().pointInside(where));
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult TopBarChip::onMouseUp(CPoint& where, const CButtonState&) {
    const bool fires = pressed_ && getViewSize().pointInside(where);
    setPressed(false);
    if (fires) ReportClick(*this);
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult TopBarChip::onMouseCancel() {
    setPressed(false);
    return VSTGUI::kMouseEventHandled;
}

void TopBarChip::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const bool custom = on_ && customColours_;
    const bool alert = on_ && alertStyle_ && !custom;
    CColor fill = UiPalette::TopBarChipFill, outline = UiPalette::GridLine, text = textColour_;
    if (pressed_) {
        fill = outline = UiPalette::Accent;
        text = UiPalette::TopBarPressedText;
    } else if (custom) {
        fill = outline = customFill_;
        text = customText_;
    } else if (alert) {
        fill = UiPalette::RecordPadFill;
        outline = ScaleAlpha(UiPalette::MuteRed, 0.8);
        text = UiPalette::TopBarChipText;
    }
    FillRoundRect(context, view, kRadius, fill);
    StrokeInsetRoundRect(context, view, kRadius, outline, 1.0);
    if (dimmedText_) text = ScaleAlpha(text, kDimmedTextFactor);

    const FontPtr font = MakeSemiboldFont(kFontSize);
    context->setFont(font);
    CRect textRect = view;
    if (icon_ != kIconNone) {
        const CPoint size = TopBarIconSize(icon_);
        const double top = view.top + (view.getHeight() - size.y) / 2;
        double left = view.left + (view.getWidth() - size.x) / 2;
        if (!text_.empty()) {
            const double textWidth = context->getStringWidth(text_);
            left = view.left + (view.getWidth() - (size.x + kIconGap + textWidth)) / 2;
            textRect.left = left + size.x + kIconGap;
            textRect.right = textRect.left + textWidth;
        }
        DrawTopBarIcon(context, icon_, CRect(left, top, left + size.x, top + size.y), text, on_);
    }
    if (!text_.empty()) {
        context->setFont(font);
        context->setFontColor(text);
        context->drawString(text_, textRect, VSTGUI::kCenterText, true);
    }
    setDirty(false);
}

}  // namespace zelk::vst3::winui
