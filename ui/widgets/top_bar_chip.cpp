/*
 * Paints a chip from its stored state: draw picks one look, fills and outlines the box, then lays
 * out an icon, a text or both. The setters change the fields that draw reads later. The text
 * colour chosen for the look also goes to the icon, and the on flag goes with it because the dot
 * picks its own colour from it.
 */
#include "ui/widgets/top_bar_chip.h"

#include <utility>

#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"

namespace zelk::vst3::winui {

using VSTGUI::CColor;
using VSTGUI::CDrawContext;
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
    : PressableControl(rect, listener, tag), text_(std::move(text)), icon_(icon) {}

void TopBarChip::setOn(bool on) { Change(on_, on); }
void TopBarChip::setDimmed(bool dimmed) { Change(dimmedText_, dimmed); }
void TopBarChip::setTextColor(const CColor& colour) { Change(textColour_, colour); }

void TopBarChip::setAlert(bool alert) { alertStyle_ = alert; }

void TopBarChip::setColors(const CColor& fill, const CColor& text) {
    customFill_ = fill;
    customText_ = text;
    customColours_ = true;
    invalid();
}

void TopBarChip::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    // A pressed chip ignores both flags; otherwise custom colours win over the alert look. A chip
    // that is on with neither set keeps the plain box colours.
    const bool custom = on_ && customColours_;
    const bool alert = on_ && alertStyle_ && !custom;
    CColor fill = UiPalette::TopBarChipFill, outline = UiPalette::GridLine, text = textColour_;
    if (isPressed()) {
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
    // Comes after the look is chosen, so it also fades the pressed, custom and alert text colours.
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
            // Icon, gap and text are centred as one group: in a chip 100 wide, a 12-wide icon and
            // 30 of text make 48, so the icon starts at 26 and the text runs from 44 to 74. The
            // font must be set before the width is measured.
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
