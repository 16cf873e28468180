// The editor's one popup list: every menu and value choice opens on it. It
// covers the window, dims it while open, and draws a box of rows (or a grid
// of cells) beside an anchor, optionally with a one-column submenu beside a
// row. It knows nothing of what the rows mean and reports the chosen row's
// index through onSelect or onSubmenuSelect, after it has closed (a kept-open
// row excepted), so a callback may open it again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cview.h"
#include "ui/dialogs/popup_list_model.h"

namespace zelk::vst3::winui {

class DropdownList : public VSTGUI::CView {
public:
    DropdownList(const VSTGUI::CRect& size, double uiScale, const VSTGUI::CColor& accent);
    DropdownList(const DropdownList&) = default;

    // Nothing at all with no rows; otherwise replaces what is shown.
    void showAt(const VSTGUI::CRect& anchor, std::vector<DropdownItem> rows, const DropdownOptions& options);
    // Only while a one-column list is open and row is one of its rows.
    void showSubmenu(int row, std::vector<DropdownItem> rows, double width);
    // Closes without calling back.
    void hide();
    bool isOpen() const { return open; }
    VSTGUI::CRect itemRect(int n) const;
    VSTGUI::CRect submenuItemRect(int n) const;
    void setColor(const VSTGUI::CColor& colour) { accentColor = colour; }

    CBaseObject* newCopy() const override { return new DropdownList(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;
    // Taken while open, so nothing beneath scrolls.
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;

    std::function<void(int)> onSelect;
    std::function<void(int)> onSubmenuSelect;
    double uiScale = 1.0;
    VSTGUI::CColor accentColor;
    std::vector<DropdownItem> items;
    VSTGUI::CRect listRect;
    std::vector<DropdownItem> submenuItems;
    VSTGUI::CRect submenuRect;
    int submenuParentRow = -1;
    int pressedRow = -1;
    bool pressedInSubmenu = false;
    // A press on a row lasts until the release or a cancel, even while the
    // pointer is off every row, so dragging back onto a row still counts.
    bool pressInProgress = false;
    int columns = 1;
    bool open = false;

private:
    int HitTest(const VSTGUI::CPoint& where, bool inSubmenu) const;
    void DrawBox(VSTGUI::CDrawContext* context, const VSTGUI::CRect& box, const std::vector<DropdownItem>& rows,
                 int boxColumns, int highlighted) const;
};

// Row k of a box of rows (or a grid of `boxColumns` cells) at scale s.
VSTGUI::CRect DropdownRowRect(const VSTGUI::CRect& box, const std::vector<DropdownItem>& rows, int boxColumns, int k,
                              double s);
// The height of a one-column list of those rows at scale s.
double DropdownListHeight(const std::vector<DropdownItem>& rows, double s);

}  // namespace zelk::vst3::winui
