/*
 * Lays out, draws and tracks the mouse for a popup box of rows and an optional submenu box.
 * DropdownRowRect supplies the row geometry to both drawing and hit testing, so what is seen and
 * what can be clicked stay in step. showAt sizes and clamps the box, showSubmenu hangs a second
 * box on one of its rows, and hide empties both. A choice needs a press and a release on the same
 * row; pressedRow and pressedInSubmenu carry it between the mouse handlers, and onMouseUp reads
 * them before it clears them.
 */
#include "ui/dialogs/dropdown_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sdk/vstgui/cdrawcontext.h"
#include "ui/widgets/draw_helpers.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

// The lengths here are unscaled and are multiplied by the scale where they are used;
// kDisabledTextAlpha is a plain factor.
constexpr double kRowHeight = 29.0;
constexpr double kSeparatorHeight = 3.0;
constexpr double kRowGap = 1.0;
constexpr double kMargin = 3.0;
constexpr double kCellWidth = 62.0;
constexpr double kWindowInset = 16.0;
constexpr double kAnchorGap = 6.0;
constexpr double kLabelInset = 12.0;
constexpr double kSeparatorInset = 8.0;
constexpr double kBoxRadius = 5.0;
constexpr double kRowRadius = 4.0;
constexpr double kDisabledTextAlpha = 0.4;

// An index outside the rows gets the height of a normal row, so callers may ask for a rectangle
// without checking the index first.
double RowHeight(const std::vector<DropdownItem>& rows, int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= rows.size()) return kRowHeight;
    return rows[static_cast<std::size_t>(k)].separator ? kSeparatorHeight : kRowHeight;
}

bool Choosable(const DropdownItem& item) { return !item.separator && item.enabled; }

}  // namespace

// Gaps lie only between rows, hence size - 1 of them. Two normal rows with a separator between
// them at scale 1 give 6 + 29 + 3 + 29 + 2 = 69. This must add up the same way as the one-column
// branch of DropdownRowRect, or the last row would not end one margin above the box's bottom.
double DropdownListHeight(const std::vector<DropdownItem>& rows, double s) {
    double height = 2 * kMargin * s;
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) height += RowHeight(rows, k) * s;
    if (!rows.empty()) height += static_cast<double>(rows.size() - 1) * kRowGap * s;
    return height;
}

CRect DropdownRowRect(const CRect& box, const std::vector<DropdownItem>& rows, int boxColumns, int k, double s) {
    // Grid cells fill row by row and all have the same size; a separator gets no smaller cell
    // here. With 4 columns, k = 5 is column 1 of row 1, so at scale 1 its cell starts 3 + 63 = 66
    // from the box's left and 3 + 30 = 33 from its top.
    if (boxColumns > 1) {
        const int column = k % boxColumns;
        const int row = k / boxColumns;
        const double left = box.left + kMargin * s + (kCellWidth + kRowGap) * s * column;
        const double top = box.top + kMargin * s + (kRowHeight + kRowGap) * s * row;
        return CRect(left, top, left + kCellWidth * s, top + kRowHeight * s);
    }
    double top = box.top + kMargin * s;
    // Separators make the heights uneven, so the top is found by walking over the rows before k.
    for (int i = 0; i < k && static_cast<std::size_t>(i) < rows.size(); ++i) top += (RowHeight(rows, i) + kRowGap) * s;
    return CRect(box.left + kMargin * s, top, box.right - kMargin * s, top + RowHeight(rows, k) * s);
}

DropdownList::DropdownList(const CRect& size, double scale, const CColor& accent)
    : CView(size), uiScale(scale > 0.0 ? scale : 1.0), accentColor(accent) {
    setVisible(false);
}

void DropdownList::showAt(const CRect& anchor, std::vector<DropdownItem> rows, const DropdownOptions& options) {
    // An empty list leaves whatever is already open untouched.
    if (rows.empty()) return;
    const double s = uiScale;
    submenuItems.clear();
    submenuParentRow = -1;
    items = std::move(rows);
    columns = std::max(options.columns, 1);
    // A press begun on the previous rows must not carry over, because its index would now point
    // into the new ones.
    pressedRow = -1;
    pressedInSubmenu = false;
    pressInProgress = false;
    double h = 0.0;
    double w = 0.0;
    if (columns > 1) {
        const double gridRows = std::ceil(static_cast<double>(items.size()) / columns);
        // Each row is counted with a gap, and the one gap too many is taken off again: two grid
        // rows at scale 1 give 30 * 2 + 6 - 1 = 65.
        h = s * ((kRowHeight + kRowGap) * gridRows + 2 * kMargin - kRowGap);
        w = s * ((kCellWidth + kRowGap) * columns + 2 * kMargin - kRowGap);
    } else {
        h = DropdownListHeight(items, s);
        w = options.width > 0.0 ? s * options.width : anchor.getWidth();
    }
    const CRect view = getViewSize();
    double y = options.above ? anchor.top - h - kAnchorGap * s : anchor.bottom + kAnchorGap * s;
    y += s * options.offsetY;
    // The lower limit is applied last, so a list too tall for the window keeps its top edge at the
    // inset and runs off the bottom. With the view from 0 to 600, h = 200 and scale 1, y stays
    // within 16 to 384.
    y = std::max(std::min(y, view.bottom - kWindowInset * s - h), view.top + kWindowInset * s);
    // A grid is centred on its anchor whatever the options say; a single column starts at the
    // anchor's left edge unless centring is asked for.
    double x = (options.centered || columns > 1) ? anchor.left + (anchor.getWidth() - w) / 2 : anchor.left;
    x += s * options.offsetX;
    x = std::max(std::min(x, view.right - kWindowInset * s - w), view.left + kWindowInset * s);
    listRect = CRect(x, y, x + w, y + h);
    open = true;
    setVisible(true);
    setMouseEnabled(true);
    invalid();
}

void DropdownList::showSubmenu(int row, std::vector<DropdownItem> rows, double width) {
    if (!open || columns > 1 || rows.empty() || row < 0 || static_cast<std::size_t>(row) >= items.size()) return;
    const double s = uiScale;
    submenuItems = std::move(rows);
    submenuParentRow = row;
    const double w = width > 0.0 ? s * width : listRect.getWidth();
    const double h = DropdownListHeight(submenuItems, s);
    const CRect view = getViewSize();
    // The submenu sits to the left of the list, touching it. Near the window's left edge the clamp
    // pushes it right, over the list, which works because it is drawn after the list and
    // hit-tested before it.
    double x = std::max(view.left + kWindowInset * s, listRect.left - w);
    x = std::min(x, view.right - kWindowInset * s - w);
    // Moving up by one margin lines the submenu's first row up with its parent row, as long as the
    // window leaves room.
    double y = std::min(view.bottom - kWindowInset * s - h, itemRect(row).top - kMargin * s);
    y = std::max(view.top + kWindowInset * s, y);
    submenuRect = CRect(x, y, x + w, y + h);
    invalid();
}

// The two rectangles keep their old values; they are not used while open is false, and showAt and
// showSubmenu set them again.
void DropdownList::hide() {
    if (!open) return;
    open = false;
    items.clear();
    submenuItems.clear();
    submenuParentRow = -1;
    pressedRow = -1;
    pressedInSubmenu = false;
    pressInProgress = false;
    setVisible(false);
    invalid();
}

CRect DropdownList::itemRect(int n) const { return DropdownRowRect(listRect, items, columns, n, uiScale); }

CRect DropdownList::submenuItemRect(int n) const { return DropdownRowRect(submenuRect, submenuItems, 1, n, uiScale); }

// Separators and disabled rows are passed over, so -1 can also mean a point inside the box.
// Callers that need to tell that from a point outside test the box rectangle themselves.
int DropdownList::HitTest(const CPoint& where, bool inSubmenu) const {
    const std::vector<DropdownItem>& rows = inSubmenu ? submenuItems : items;
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        if (!Choosable(rows[static_cast<std::size_t>(k)])) continue;
        if ((inSubmenu ? submenuItemRect(k) : itemRect(k)).pointInside(where)) return k;
    }
    return -1;
}

void DropdownList::DrawBox(CDrawContext* context, const CRect& box, const std::vector<DropdownItem>& rows,
                           int boxColumns, int highlighted) const {
    const double s = uiScale;
    FillRoundRect(context, box, kBoxRadius * s, UiPalette::PopupFill);
    StrokeInsetRoundRect(context, box, kBoxRadius * s, UiPalette::GridLine, 1);
    context->setFont(MakeSemiboldFont(12 * s));
    for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
        const DropdownItem& item = rows[static_cast<std::size_t>(k)];
        const CRect cell = DropdownRowRect(box, rows, boxColumns, k, s);
        if (item.separator) {
            const double y = (cell.top + cell.bottom) / 2;
            context->setFrameColor(UiPalette::GridLine);
            context->setLineWidth(1);
            context->drawLine(CPoint(cell.left + kSeparatorInset * s, y), CPoint(cell.right - kSeparatorInset * s, y));
            continue;
        }
        // A swatch row keeps its own colour when lit and shows it by a ring, since an accent fill
        // would hide the swatch.
        const bool lit = item.marked || k == highlighted;
        if (item.hasSwatch) {
            FillRoundRect(context, cell, kRowRadius * s, RgbaColor(item.swatchColor));
            if (lit) StrokeInsetRoundRect(context, cell, kRowRadius * s, UiPalette::PopupSwatchRing, 1);
        } else if (lit) {
            FillRoundRect(context, cell, kRowRadius * s, accentColor);
        }
        CColor text = (lit || item.hasSwatch) ? UiPalette::ActiveText : UiPalette::TextDim;
        if (!item.enabled) text = ScaleAlpha(text, kDisabledTextAlpha);
        context->setFontColor(text);
        if (boxColumns > 1) {
            context->drawString(item.label.c_str(), cell, kCenterText);
        } else {
            CRect label = cell;
            label.left += kLabelInset * s;
            context->drawString(item.label.c_str(), label, kLeftText);
        }
    }
}

void DropdownList::draw(CDrawContext* context) {
    if (!open) {
        setDirty(false);
        return;
    }
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(UiPalette::PopupDimming);
    context->drawRect(getViewSize(), kDrawFilled);
    // pressedRow is one index shared by both boxes, so the box that does not own the press is
    // given -1, which matches no row.
    DrawBox(context, listRect, items, columns, pressedInSubmenu ? -1 : pressedRow);
    if (!submenuItems.empty()) DrawBox(context, submenuRect, submenuItems, 1, pressedInSubmenu ? pressedRow : -1);
    setDirty(false);
}

CMouseEventResult DropdownList::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    if (!buttons.isLeftButton()) return kMouseEventHandled;
    // The submenu is asked first because it may overlap the list.
    if (!submenuItems.empty()) {
        const int hit = HitTest(where, true);
        if (hit >= 0) {
            pressedRow = hit;
            pressedInSubmenu = true;
            pressInProgress = true;
            invalid();
            return kMouseEventHandled;
        }
        // A press on a submenu's separator, disabled row or margin is swallowed and leaves both
        // boxes open.
        if (submenuRect.pointInside(where)) return kMouseEventHandled;
        // A press outside the submenu closes it. If it lies on the list it goes on below and can
        // press a list row in the same click; elsewhere the whole popup closes.
        submenuItems.clear();
        submenuParentRow = -1;
        invalid();
        if (!listRect.pointInside(where)) {
            hide();
            return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
        }
    }
    const int hit = HitTest(where, false);
    if (hit >= 0) {
        pressedRow = hit;
        pressedInSubmenu = false;
        pressInProgress = true;
        invalid();
        return kMouseEventHandled;
    }
    if (listRect.pointInside(where)) return kMouseEventHandled;
    hide();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult DropdownList::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!open || !pressInProgress || !buttons.isLeftButton()) return kMouseEventNotHandled;
    // Only the box where the press began is tested, so a drag cannot cross from the list into the
    // submenu or back. Off every row pressedRow becomes -1 while pressInProgress holds the press.
    const int hit = HitTest(where, pressedInSubmenu);
    if (hit != pressedRow) {
        pressedRow = hit;
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult DropdownList::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    const int row = pressedRow;
    const bool inSubmenu = pressedInSubmenu;
    pressedRow = -1;
    pressedInSubmenu = false;
    pressInProgress = false;
    // The row < 0 test is needed because HitTest also returns -1 off the rows, and two equal -1
    // values would pass as a choice. The hit test has to run before hide, which empties the rows.
    if (row < 0 || HitTest(where, inSubmenu) != row) {
        invalid();
        return kMouseEventHandled;
    }
    if (inSubmenu) {
        // The copy keeps the function alive while it runs, even if the callback assigns a new one
        // to the member.
        const std::function<void(int)> callback = onSubmenuSelect;
        hide();
        if (callback) callback(row);
        return kMouseEventHandled;
    }
    const std::function<void(int)> callback = onSelect;
    // keepOpen must be read before hide clears the items. It counts only for list rows; a submenu
    // row closes the popup in any case.
    if (items[static_cast<std::size_t>(row)].keepOpen)
        invalid();
    else
        hide();
    if (callback) callback(row);
    return kMouseEventHandled;
}

// Only the press is dropped: the popup stays open and nothing is reported.
CMouseEventResult DropdownList::onMouseCancel() {
    pressedRow = -1;
    pressedInSubmenu = false;
    pressInProgress = false;
    invalid();
    return kMouseEventHandled;
}

void DropdownList::onMouseWheelEvent(MouseWheelEvent& event) {
    if (open) event.consumed = true;
}

}  // namespace zelk::vst3::winui
