/*
 * Lays out, paints and handles the mouse for an overlay with a close cross, a colour swatch and a
 * width box. Drawing and hit testing take their rectangles from the same layout function, so a
 * change there moves both together. A press sets either pressedItem or widthDrag, moves update the
 * highlight or liveWidth, and the release clears that state before it reports through a callback.
 * A gesture does not write color or uiMaxWidth itself, so the dialog shows the old value until a
 * setter is called.
 */
#include "ui/dialogs/settings_dialog.h"

#include <algorithm>
#include <cmath>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/dialogs/color_hex.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

constexpr std::int32_t kWidthMin = 1000;
constexpr std::int32_t kWidthMax = 2000;
constexpr std::int32_t kWidthStep = 50;
// Pointer travel for one width step at scale 1. DragWidthTo divides by uiScale too, so at scale 2
// a step takes 20 pixels.
constexpr double kPixelsPerStep = 10.0;

CColor WithAlpha(CColor colour, std::uint8_t alpha) {
    colour.alpha = alpha;
    return colour;
}

// Draws two strokes that meet at (x, y). The arms end at y - direction * h, and y grows downwards,
// so direction 1 points down and -1 points up.
void DrawChevron(CDrawContext* context, double x, double y, double h, double direction) {
    const CPoint apex(x, y);
    context->drawLines({{CPoint(x - h, y - direction * h), apex}, {apex, CPoint(x + h, y - direction * h)}});
}

}  // namespace

// Centres a panel 840 units wide in the view, with s scaling each measure except the one-pixel
// offsets. At s = 1 the swatch row starts 92 below the panel's top (18 margin + 74), the width row
// at 140 and the tips at 178. The taller height makes room for the last two.
SettingsLayout LayoutSettingsDialog(const CRect& view, double s, bool sequencerShown) {
    const double height = (sequencerShown ? 244.0 : 142.0) * s + 1;
    const double left = view.left + (view.getWidth() - 840 * s) / 2;
    const double top = view.top + (view.getHeight() - height) / 2;
    const double right = left + 840 * s;
    const double x0 = left + 18 * s, y0 = top + 18 * s, xr = right - 18 * s;
    const double y1 = y0 + 74 * s, y2 = y1 + 48 * s, y3 = y2 + 38 * s;
    SettingsLayout l{};
    l[kSettingsPanel] = CRect(left, top, right, top + height);
    l[kSettingsTitle] = CRect(x0, y0, xr - 30 * s, y0 + 20 * s);
    l[kSettingsClose] = CRect(xr - 20 * s, y0, xr, y0 + 20 * s);
    l[kSettingsNote] = CRect(x0, y0 + 32 * s, xr, y0 + 50 * s);
    l[kSettingsRule] = CRect(x0, y0 + 62 * s, xr, y0 + 62 * s + 1);
    l[kSettingsColorLabel] = CRect(x0, y1 + 1, x0 + 130 * s, y1 + 32 * s + 1);
    l[kSettingsSwatch] = CRect(x0 + 154 * s, y1 + 1, x0 + 284 * s, y1 + 32 * s + 1);
    // The width and tip rectangles stay empty here. Code that draws or hits them has to check
    // sequencerShown first, as draw and onMouseDown do.
    if (!sequencerShown) return l;
    l[kSettingsWidthLabel] = CRect(x0, y2 + 1, x0 + 130 * s, y2 + 32 * s + 1);
    l[kSettingsWidthBox] = CRect(x0 + 154 * s, y2 + 1, x0 + 264 * s, y2 + 32 * s + 1);
    for (int i = 0; i < 3; ++i)
        l[kSettingsTip1 + static_cast<std::size_t>(i)] =
            CRect(x0 + 154 * s, y3 + 16 * s * i + 1, xr, y3 + 16 * s * (i + 1) + 1);
    return l;
}

std::string SettingsTipsText(int line) {
    if (line == 0) return "With the sequencer enabled, you may prefer a larger UI and scroll,";
    if (line == 1) return "or a smaller UI and see everything.";
    return "Desktop/Laptop recommendation: " + std::to_string(kWidthMax);
}

// A scale that is zero, negative or not a number becomes 1, because DragWidthTo divides by it. The
// view starts hidden and waits for show().
SettingsDialog::SettingsDialog(const CRect& size, double scale) : CView(size), uiScale(scale > 0.0 ? scale : 1.0) {
    setVisible(false);
}

void SettingsDialog::show() {
    if (open) return;
    open = true;
    widthDrag = false;
    setVisible(true);
    setMouseEnabled(true);
    invalid();
}

// Drops a press or a live width along with the view, so ShownWidth falls back to uiMaxWidth when
// the dialog is next shown. It reports nothing; close() is the variant that does.
void SettingsDialog::hide() {
    if (!open) return;
    open = false;
    pressedInside = true;
    liveWidthSet = false;
    pressedItem = kNoItem;
    setVisible(false);
    invalid();
}

// The copy keeps the function alive while it runs, even if the handler replaces onClose. Hiding
// first means that the handler already sees isOpen() as false.
void SettingsDialog::close() {
    const std::function<void()> callback = onClose;
    hide();
    if (callback) callback();
}

// A repaint is requested only while the dialog is open. A value set while it is closed is stored
// and appears when show() invalidates the view.
void SettingsDialog::setColor(std::int32_t colour) {
    if (colour == color) return;
    color = colour;
    if (open) invalid();
}

void SettingsDialog::setUiMaxWidth(std::int32_t width) {
    if (width == uiMaxWidth) return;
    uiMaxWidth = width;
    if (open) invalid();
}

void SettingsDialog::setSequencerShown(bool shown) {
    if (shown == sequencerShown) return;
    sequencerShown = shown;
    if (open) invalid();
}

void SettingsDialog::DrawSwatch(CDrawContext* context, const SettingsLayout& layout) const {
    const double s = uiScale;
    const CRect& swatch = layout[kSettingsSwatch];
    // The accent outline shows only while the pointer is over the swatch, so sliding off it tells
    // the user that a release will do nothing.
    const bool lit = pressedItem == kSwatchItem && pressedInside;
    FillRoundRect(context, swatch, 4 * s, RgbColor(ClampColor(color)));
    StrokeInsetRoundRect(context, swatch, 4 * s, lit ? UiPalette::Accent : UiPalette::Hairline, 1);
    context->setFont(MakeSemiboldFont(13 * s));
    context->setFontColor(kBlackCColor);
    CRect text = swatch;
    text.left += 10 * s;
    context->drawString(FormatColorHex(color).c_str(), text, kLeftText);
    context->setFrameColor(kBlackCColor);
    context->setLineWidth(1.4 * s);
    DrawChevron(context, swatch.right - 12 * s, (swatch.top + swatch.bottom) / 2 + 1.7 * s, 3.4 * s, 1);
}

void SettingsDialog::DrawWidthRows(CDrawContext* context, const SettingsLayout& layout) const {
    const double s = uiScale;
    context->setFont(MakeUiFont(13 * s));
    context->setFontColor(UiPalette::TextSettings);
    context->drawString("UI max width", layout[kSettingsWidthLabel], kLeftText);
    const CRect& box = layout[kSettingsWidthBox];
    FillRoundRect(context, box, 4 * s, UiPalette::LaneBackground);
    StrokeInsetRoundRect(context, box, 4 * s, UiPalette::Hairline, 1);
    context->setFont(MakeSemiboldFont(13 * s));
    context->setFontColor(UiPalette::TextBright);
    CRect number = box;
    number.left += 10 * s;
    // Shows the live value during a drag, before uiMaxWidth has changed.
    context->drawString(std::to_string(ShownWidth()).c_str(), number, kLeftText);
    context->setFrameColor(WithAlpha(UiPalette::TextSettings, 230));
    context->setLineWidth(1.2 * s);
    const double x = box.right - 12 * s;
    const double m = (box.top + box.bottom) / 2;
    // The two chevrons mirror each other about the middle line m: the upper tip lies at m - 5s,
    // the lower at m + 5s, and their arms end 2s from m.
    DrawChevron(context, x, m - 2 * s - 3 * s, 3 * s, -1);
    DrawChevron(context, x, m + 2 * s + 3 * s, 3 * s, 1);
    context->setFont(MakeUiFont(12 * s));
    context->setFontColor(WithAlpha(UiPalette::TextDim, 199));
    for (int i = 0; i < 3; ++i)
        context->drawString(SettingsTipsText(i).c_str(), layout[kSettingsTip1 + static_cast<std::size_t>(i)],
                            kLeftText);
}

void SettingsDialog::draw(CDrawContext* context) {
    // Nothing is painted while closed, but the dirty flag is still cleared so that the view does
    // not stay marked for a redraw.
    if (!open) {
        setDirty(false);
        return;
    }
    const double s = uiScale;
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    // The dimming covers the whole view and must come before the panel, which is painted over it.
    context->setFillColor(UiPalette::SettingsDimming);
    context->drawRect(getViewSize(), kDrawFilled);
    const SettingsLayout layout = Layout();
    FillRoundRect(context, layout[kSettingsPanel], 10 * s, UiPalette::DialogFill);
    StrokeInsetRoundRect(context, layout[kSettingsPanel], 10 * s, UiPalette::GridLine, 1);

    context->setFont(MakeBoldFont(13 * s));
    context->setFontColor(UiPalette::TextBright);
    context->drawString("Settings", layout[kSettingsTitle], kLeftText);

    const CRect& cross = layout[kSettingsClose];
    const CPoint centre((cross.left + cross.right) / 2, (cross.top + cross.bottom) / 2);
    const double d = 6 * s;
    context->setFrameColor(pressedItem == kCloseItem && pressedInside ? UiPalette::Accent : UiPalette::TextBright);
    context->setLineWidth(1.6 * s);
    context->drawLine(CPoint(centre.x - d, centre.y - d), CPoint(centre.x + d, centre.y + d));
    context->drawLine(CPoint(centre.x - d, centre.y + d), CPoint(centre.x + d, centre.y - d));

    context->setFont(MakeUiFont(13 * s));
    context->setFontColor(WithAlpha(UiPalette::TextDim, 199));
    context->drawString("Settings are applied to all instances of Zelk Sample", layout[kSettingsNote], kLeftText);
    context->setFillColor(WithAlpha(UiPalette::TextDim, 89));
    context->drawRect(layout[kSettingsRule], kDrawFilled);

    context->setFontColor(UiPalette::TextSettings);
    context->drawString("Sequencer Color", layout[kSettingsColorLabel], kLeftText);
    DrawSwatch(context, layout);
    if (sequencerShown) DrawWidthRows(context, layout);
    setDirty(false);
}

void SettingsDialog::onMouseWheelEvent(MouseWheelEvent& event) {
    // Consumed without being used, so that views under the overlay do not scroll while it is open.
    if (open) event.consumed = true;
}

CMouseEventResult SettingsDialog::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    // Other buttons are swallowed, so they neither act here nor reach the views behind the
    // overlay.
    if (!buttons.isLeftButton()) return kMouseEventHandled;
    const SettingsLayout layout = Layout();
    // A press outside the panel closes the dialog at once. The result tells the framework not to
    // send the move and release of this press, since the view is hidden by then.
    if (!layout[kSettingsPanel].pointInside(where)) {
        close();
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    if (layout[kSettingsClose].pointInside(where) || layout[kSettingsSwatch].pointInside(where)) {
        pressedItem = layout[kSettingsClose].pointInside(where) ? kCloseItem : kSwatchItem;
        pressedInside = true;
        invalid();
        return kMouseEventHandled;
    }
    if (sequencerShown && layout[kSettingsWidthBox].pointInside(where)) {
        // A double click asks for the maximum width and starts no drag, so the release that
        // follows has nothing to report.
        if (buttons.isDoubleClick()) {
            if (uiMaxWidth != kWidthMax && onMaxWidthChanged) onMaxWidthChanged(kWidthMax);
            return kMouseEventHandled;
        }
        widthDrag = true;
        dragStartY = where.y;
        widthAtDragStart = uiMaxWidth;
    }
    return kMouseEventHandled;
}

// Turns vertical travel into a width: up is wider, 50 for each 10 scaled pixels. At scale 1, a
// start of 1520 and 34 pixels upwards give 3.4, rounded to 3 steps, so 1670. The distance is
// measured from the press, not from the last move, so rounding errors do not add up.
void SettingsDialog::DragWidthTo(double y) {
    const double steps = std::round((y - dragStartY) * (-1.0 / kPixelsPerStep / uiScale));
    std::int32_t value =
        std::clamp(widthAtDragStart + kWidthStep * static_cast<std::int32_t>(steps), kWidthMin, kWidthMax);
    // Snaps to the grid counted from kWidthMin, because the starting width may lie off it: 1670 is
    // 13.4 steps above 1000 and becomes 1650. Both limits are on the grid, so the result stays in
    // range.
    value = static_cast<std::int32_t>(std::round((value - kWidthMin) / static_cast<double>(kWidthStep))) * kWidthStep +
            kWidthMin;
    // liveWidthSet is tested as well because liveWidth may still hold the value of an earlier
    // drag.
    if (liveWidthSet && liveWidth == value) return;
    liveWidth = value;
    liveWidthSet = true;
    invalid();
}

CMouseEventResult SettingsDialog::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!buttons.isLeftButton()) return kMouseEventNotHandled;
    // A pressed item takes the move before a width drag does. The repaint is requested only when
    // the pointer crosses the item's edge.
    if (pressedItem != kNoItem) {
        const CRect rect = Layout()[pressedItem == kCloseItem ? kSettingsClose : kSettingsSwatch];
        const bool inside = rect.pointInside(where);
        if (inside != pressedInside) {
            pressedInside = inside;
            invalid();
        }
        return kMouseEventHandled;
    }
    if (!widthDrag) return kMouseEventNotHandled;
    DragWidthTo(where.y);
    return kMouseEventHandled;
}

CMouseEventResult SettingsDialog::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    if (pressedItem != kNoItem) {
        // The press is cleared before close() or the callback runs, so code called from there does
        // not find a press in progress.
        const std::int32_t item = pressedItem;
        pressedItem = kNoItem;
        pressedInside = true;
        invalid();
        const SettingsLayout layout = Layout();
        if (item == kCloseItem && layout[kSettingsClose].pointInside(where)) {
            close();
        } else if (item == kSwatchItem && layout[kSettingsSwatch].pointInside(where)) {
            // Called through a copy, so the handler may replace onColorClicked while it runs. It
            // gets the swatch's rectangle.
            const std::function<void(const CRect&)> callback = onColorClicked;
            if (callback) callback(layout[kSettingsSwatch]);
        }
        return kMouseEventHandled;
    }
    // These are read before the flags are cleared, because the report needs them. The width is
    // sent once, on release, and only if it differs from uiMaxWidth; a press without a move leaves
    // liveWidthSet false and sends nothing.
    const bool dragging = widthDrag;
    const bool changed = liveWidthSet && liveWidth != uiMaxWidth;
    const std::int32_t width = liveWidth;
    widthDrag = false;
    liveWidthSet = false;
    if (!dragging) return kMouseEventHandled;
    invalid();
    if (changed && onMaxWidthChanged) onMaxWidthChanged(width);
    return kMouseEventHandled;
}

CMouseEventResult SettingsDialog::onMouseCancel() {
    pressedItem = kNoItem;
    pressedInside = true;
    widthDrag = false;
    // With the live value dropped, the box shows uiMaxWidth again, as if the drag had not
    // happened.
    liveWidthSet = false;
    invalid();
    return kMouseEventHandled;
}

}  // namespace zelk::vst3::winui
