/*
 * Draws a title with a triangle marker before it and acts as a momentary button. A left press sets
 * the value to 1 and notifies the listener; mouse up and cancel share release, which sets 0 and
 * notifies again. The pressed flag pairs the two reports and also selects the stronger opacity.
 * The text is drawn as glyph outlines, with plain text as the fallback.
 */
#include "ui/widgets/model_title.h"

#include <utility>

#include "sdk/vstgui/cgraphicspath.h"
#include "sdk/vstgui/utf8_text.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/spaced_text.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using VSTGUI::CButtonState;
using VSTGUI::CDrawContext;
using VSTGUI::CMouseEventResult;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace {

constexpr float kPressedOpacity = 0.8f;
constexpr float kOpacity = 0.5f;
constexpr double kMarkerDrop = 2.0;
constexpr double kAdvancePerSize = 0.07;

}  // namespace

ModelTitle::ModelTitle(const CRect& rect, VSTGUI::IControlListener* listener, std::int32_t tag, double fontSize,
                       double markerSize, double gap)
    : CControl(rect, listener, tag), fontSize_(fontSize), markerSize_(markerSize), gap_(gap) {}

void ModelTitle::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    invalid();
}

CMouseEventResult ModelTitle::onMouseDown(CPoint&, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventNotImplemented;
    pressed_ = true;
    // The value is set before valueChanged so that the listener reads 1 during the call.
    setValue(1.f);
    invalid();
    valueChanged();
    return VSTGUI::kMouseEventHandled;
}

void ModelTitle::release() {
    // Without a press under way nothing is reported, so a mouse up after a cancel does not send a
    // second 0. The flag is cleared before the listener is called.
    if (!pressed_) return;
    pressed_ = false;
    setValue(0.f);
    invalid();
    valueChanged();
}

// The position is ignored: letting go outside the title ends the press as well.
CMouseEventResult ModelTitle::onMouseUp(CPoint&, const CButtonState&) {
    release();
    return VSTGUI::kMouseEventHandled;
}

// The listener started a sound on the press; a cancelled press must stop it.
CMouseEventResult ModelTitle::onMouseCancel() {
    release();
    return VSTGUI::kMouseEventHandled;
}

void ModelTitle::draw(CDrawContext* context) {
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    const CRect& view = getViewSize();
    const float opacity = context->getGlobalAlpha();
    context->setGlobalAlpha(opacity * (pressed_ ? kPressedOpacity : kOpacity));

    const double m = markerSize_;
    // Centres a marker of height m, which is then lowered by the drop: in a view 30 high with a
    // marker of 10 its top corner lies 12 below the view's top.
    const double y = view.top + (view.getHeight() - m) / 2;
    context->setFillColor(ScaleAlpha(UiPalette::ModelTitleText, 0.2));
    context->drawPolygon({CPoint(view.left, y + kMarkerDrop), CPoint(view.left + m, y + m / 2 + kMarkerDrop),
                          CPoint(view.left, y + m + kMarkerDrop)},
                         VSTGUI::kDrawFilled);
    if (!drawOutlinedText(context))
        DrawTextInRect(context, text_, view, MakeTitleFont(fontSize_), ScaleAlpha(UiPalette::ModelTitleText, 0.45),
                       0.0);
    context->setGlobalAlpha(opacity);
    setDirty(false);
}

// The path of the whole text serves only to measure and place it; the strokes are made glyph by
// glyph so that extra spacing can go between them. Returning false happens before any drawing, so
// the caller can draw plain text instead.
bool ModelTitle::drawOutlinedText(CDrawContext* context) {
    const FontPtr font = MakeTitleFont(fontSize_);
    // createTextPath hands over a reference, which owned takes on and releases.
    auto whole = VSTGUI::owned(context->createTextPath(font, text_));
    if (!whole) return false;
    const CRect box = whole->getBoundingBox();
    if (box.getWidth() <= 0 || box.getHeight() <= 0) return false;
    const CRect& view = getViewSize();
    // Subtracting the box's left and top places the visible outline, not the text origin, after
    // the gap and in the vertical middle.
    double x = view.left + markerSize_ + gap_ - box.left;
    const double y = view.top + (view.getHeight() - box.getHeight()) / 2 - box.top;
    context->setFont(font);
    context->setLineStyle(VSTGUI::kLineSolid);
    const std::string_view all(text_);
    for (std::size_t at = 0; at < all.size();) {
        // Steps by whole UTF-8 characters, since a glyph cut inside a multi-byte sequence would be
        // invalid text. The length must be at least 1 for the loop to end.
        const std::size_t length = VSTGUI::characterLength(all.substr(at));
        const std::string glyph(all.substr(at, length));
        at += length;
        auto path = VSTGUI::owned(context->createTextPath(font, glyph));
        if (path) {
            VSTGUI::CGraphicsTransform place;
            place.translate(x, y);
            // The wide stroke goes down first and the narrow one over it, which makes the line
            // denser in its middle than at its edges.
            context->setFrameColor(ScaleAlpha(UiPalette::ModelTitleText, 0.45));
            context->setLineWidth(1.5);
            context->drawGraphicsPath(path, CDrawContext::kPathStroked, &place);
            context->setFrameColor(ScaleAlpha(UiPalette::ModelTitleText, 0.28));
            context->setLineWidth(0.8);
            context->drawGraphicsPath(path, CDrawContext::kPathStroked, &place);
        }
        // Advances even when no path was made, so such a character keeps its room. At font size 30
        // the added spacing is 2.1.
        x += context->getStringWidth(glyph) + kAdvancePerSize * fontSize_;
    }
    return true;
}

}  // namespace zelk::vst3::winui
