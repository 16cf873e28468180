/*
 * Shows four vertical wells, one per interval, and turns a click or drag in a well into a value
 * from -12 to +12. Layout derives the rectangles from box and scale for both drawing and hit
 * testing. A press either drags a column or holds one of the two buttons, and draggedColumn and
 * pressed record which. Interval changes are reported through onChange as they happen, whereas the
 * buttons act on release; onClose follows hide when the user closes the panel.
 */
#include "ui/dialogs/chord_memory_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

namespace {

using VSTGUI::CColor;
using VSTGUI::CMouseEventResult;
using VSTGUI::CPoint;
using VSTGUI::CRect;

// Lengths in units of the panel's scale.
constexpr double kMargin = 18.0;
constexpr double kColumnGap = 10.0;
constexpr double kWellTop = 74.0;
constexpr double kWellHeight = 168.0;
// The height of one semitone. 24 steps of 7 make the well height of 168, so a full bar reaches
// exactly to the well's edge; change these values and kIntervalLimit together.
constexpr double kSemitone = 7.0;
constexpr double kCornerRadius = 10.0;
constexpr std::int32_t kIntervalLimit = 12;

// Only positive values need a sign added: 7 gives "+7", 0 gives "0" and -5 gives "-5".
std::string IntervalLabel(std::int32_t v) { return (v > 0 ? "+" : "") + std::to_string(v); }

}  // namespace

// A scale that is not positive falls back to 1, which also keeps the division in
// setIntervalFromPoint away from zero.
ChordMemoryPanel::ChordMemoryPanel(const CRect& size, double scale_)
    : CView(size), scale(scale_ > 0.0 ? scale_ : 1.0), accentColor(UiPalette::Accent) {
    setVisible(false);
}

ChordMemoryLayout ChordMemoryPanel::Layout() const {
    const double s = scale;
    const double l = box.left, t = box.top, r = box.right;
    ChordMemoryLayout layout;
    layout.title = CRect(l + 18 * s, t + 18 * s, r - 18 * s, t + 38 * s);
    layout.reset = CRect(l + 114 * s, t + 18 * s, l + 158 * s, t + 38 * s);
    layout.close = CRect(r - 38 * s, t + 18 * s, r - 18 * s, t + 38 * s);
    // The 66 is two margins of 18 plus three gaps of 10. At scale 1 a box 266 wide gives columns
    // of 50 starting at 18, 78, 138 and 198, the last ending 18 short of the right edge.
    const double w = (r - l - 66 * s) / 4;
    for (int i = 0; i < 4; ++i) {
        const double x = l + kMargin * s + i * (w + kColumnGap * s);
        layout.labels[static_cast<std::size_t>(i)] = CRect(x, t + 52 * s, x + w, t + 68 * s);
        layout.wells[static_cast<std::size_t>(i)] = CRect(x, t + kWellTop * s, x + w, t + (kWellTop + kWellHeight) * s);
    }
    return layout;
}

CRect ChordMemoryPanel::ButtonRect(std::int32_t button) const {
    const ChordMemoryLayout layout = Layout();
    // Every value other than kCloseButton yields the reset rectangle, so callers rule out
    // kNoButton first.
    return button == kCloseButton ? layout.close : layout.reset;
}

// Also drops any drag or held button, so none survives into the next opening. It does not call
// onClose; the mouse handlers do that themselves afterwards.
void ChordMemoryPanel::hide() {
    if (!open) return;
    open = false;
    draggedColumn = -1;
    pressed = kNoButton;
    pressedInside = true;
    setVisible(false);
    invalid();
}

// Maps the height in the well linearly, top to +12 and bottom to -12. At scale 1 with the box at
// 0, y = 123 gives t = 49 / 168, f = 0.708 and 17 - 12 = +5. DrawColumn puts the top of a +5 bar
// at 158 - 35 = 123, so the bar's end follows the pointer.
void ChordMemoryPanel::setIntervalFromPoint(const CPoint& where) {
    if (draggedColumn < 0 || draggedColumn > 3) return;
    const double t = (where.y - (box.top + kWellTop * scale)) / (kWellHeight * scale);
    // The clamp lets a drag run past the well and stay at the limit.
    const double f = std::clamp(1.0 - t, 0.0, 1.0);
    const auto value = static_cast<std::int32_t>(std::lround(f * 2 * kIntervalLimit - kIntervalLimit));
    std::int32_t& interval = intervals[static_cast<std::size_t>(draggedColumn)];
    // Movement within one semitone stops here, so onChange hears of each new value once instead of
    // on every mouse move.
    if (value == interval) return;
    interval = value;
    invalid();
    if (onChange) onChange(intervals);
}

void ChordMemoryPanel::DrawColumn(VSTGUI::CDrawContext* context, const ChordMemoryLayout& layout, int column) const {
    const std::int32_t v = intervals[static_cast<std::size_t>(column)];
    const CRect& well = layout.wells[static_cast<std::size_t>(column)];
    context->setFont(MakeSemiboldFont(13 * scale));
    context->setFontColor(v != 0 ? accentColor : UiPalette::TextDim);
    context->drawString(IntervalLabel(v).c_str(), layout.labels[static_cast<std::size_t>(column)], VSTGUI::kCenterText);
    context->setFillColor(UiPalette::LaneBackground);
    context->drawRect(well, VSTGUI::kDrawFilled);
    // The zero line: kWellTop plus half of kWellHeight, 74 + 84. It has to stay equal to that sum
    // to agree with setIntervalFromPoint.
    const double centre = box.top + 158 * scale;
    context->setLineWidth(1);
    context->setFrameColor(UiPalette::ChordWellCentreLine);
    context->drawLine(CPoint(well.left, centre), CPoint(well.right, centre));
    if (v != 0) {
        const double extent = kSemitone * scale * std::abs(v);
        // Positive bars grow up from the zero line and negative ones down; at scale 2, a value of
        // -3 reaches 42 below it.
        const CRect bar = v > 0 ? CRect(well.left, centre - extent, well.right, centre)
                                : CRect(well.left, centre, well.right, centre + extent);
        FillDotPattern(context, bar, accentColor);
        context->setFrameColor(ScaleAlpha(accentColor, 0.5));
        context->drawRect(bar, VSTGUI::kDrawStroked);
    }
    context->setFrameColor(UiPalette::GridLine);
    context->drawRect(well, VSTGUI::kDrawStroked);
}

void ChordMemoryPanel::draw(VSTGUI::CDrawContext* context) {
    if (!open) {
        setDirty(false);
        return;
    }
    const double s = scale;
    context->setDrawMode(VSTGUI::kAntiAliasing | VSTGUI::kNonIntegralMode);
    context->setFillColor(UiPalette::ChordPanelDimming);
    context->drawRect(getViewSize(), VSTGUI::kDrawFilled);
    FillRoundRect(context, box, kCornerRadius * s, UiPalette::DialogFill);
    StrokeInsetRoundRect(context, box, kCornerRadius * s, UiPalette::GridLine, 1);
    const ChordMemoryLayout layout = Layout();
    context->setFont(MakeBoldFont(13 * s));
    context->setFontColor(UiPalette::TextBright);
    context->drawString("Chord memory", layout.title, VSTGUI::kLeftText);

    const bool resetHeld = pressed == kResetButton && pressedInside;
    context->setFont(MakeSemiboldFont(11 * s));
    context->setFontColor(resetHeld ? UiPalette::Accent : accentColor);
    context->drawString("Reset", layout.reset, VSTGUI::kCenterText);

    const bool closeHeld = pressed == kCloseButton && pressedInside;
    const double r = box.right, t = box.top;
    context->setLineWidth(1.6 * s);
    context->setFrameColor(closeHeld ? UiPalette::Accent : UiPalette::TextBright);
    // The cross is placed by its own numbers, 4 units inside layout.close on every side, so the
    // two must be moved together.
    context->drawLine(CPoint(r - 34 * s, t + 22 * s), CPoint(r - 22 * s, t + 34 * s));
    context->drawLine(CPoint(r - 34 * s, t + 34 * s), CPoint(r - 22 * s, t + 22 * s));

    for (int column = 0; column < 4; ++column) DrawColumn(context, layout, column);
    setDirty(false);
}

CMouseEventResult ChordMemoryPanel::onMouseDown(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!open) return VSTGUI::kMouseEventNotHandled;
    if (!buttons.isLeftButton()) return VSTGUI::kMouseEventHandled;
    // A click on the dimmed surround closes the panel, with onClose called once it is already
    // hidden.
    if (!box.pointInside(where)) {
        hide();
        if (onClose) onClose();
        return VSTGUI::kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const ChordMemoryLayout layout = Layout();
    if (layout.close.pointInside(where)) {
        // pressedInside is not set here: EndPress and hide both leave it true, so a new press
        // starts out as inside.
        pressed = kCloseButton;
        invalid();
    } else if (layout.reset.pointInside(where)) {
        pressed = kResetButton;
        invalid();
    } else {
        for (int i = 0; i < 4; ++i) {
            if (!layout.wells[static_cast<std::size_t>(i)].pointInside(where)) continue;
            draggedColumn = i;
            // Applied on the press itself, so a plain click sets the value without any drag.
            setIntervalFromPoint(where);
            break;
        }
    }
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult ChordMemoryPanel::onMouseMoved(CPoint& where, const VSTGUI::CButtonState& buttons) {
    if (!open || !buttons.isLeftButton()) return VSTGUI::kMouseEventNotHandled;
    // With no button held, the move belongs to a column drag or to nobody. The column stays the
    // one first pressed, even when the pointer crosses into another well.
    if (pressed == kNoButton) {
        if (draggedColumn < 0) return VSTGUI::kMouseEventNotHandled;
        setIntervalFromPoint(where);
        return VSTGUI::kMouseEventHandled;
    }
    const bool inside = ButtonRect(pressed).pointInside(where);
    if (inside != pressedInside) {
        pressedInside = inside;
        invalid();
    }
    return VSTGUI::kMouseEventHandled;
}

void ChordMemoryPanel::EndPress() {
    draggedColumn = -1;
    pressed = kNoButton;
    pressedInside = true;
}

CMouseEventResult ChordMemoryPanel::onMouseUp(CPoint& where, const VSTGUI::CButtonState&) {
    // Remembered because EndPress clears it; the press is over before any callback runs.
    const std::int32_t button = pressed;
    EndPress();
    if (button == kNoButton) return VSTGUI::kMouseEventHandled;
    invalid();
    if (!ButtonRect(button).pointInside(where)) return VSTGUI::kMouseEventHandled;
    if (button == kCloseButton) {
        hide();
        if (onClose) onClose();
    } else {
        // Reset reports once for all four columns, even if they were already zero.
        intervals.fill(0);
        if (onChange) onChange(intervals);
    }
    return VSTGUI::kMouseEventHandled;
}

CMouseEventResult ChordMemoryPanel::onMouseCancel() {
    // Repaints only if something was in progress. A cancelled drag keeps its last value, which
    // onChange has already reported.
    if (draggedColumn >= 0 || pressed != kNoButton || !pressedInside) {
        EndPress();
        invalid();
    }
    return VSTGUI::kMouseEventHandled;
}

void ChordMemoryPanel::onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) {
    // While open, the panel swallows the wheel so that it does not act on the controls underneath.
    if (open) event.consumed = true;
}

}  // namespace zelk::vst3::winui
