// The one popup list as the editor's commands see it: rows, placement
// options and the anchor they open beside, free of any window. The window
// binds the popup list view to it; its choices come back to the commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelk::vst3 {

// A rectangle in the unzoomed window (left, top inclusive).
struct MenuAnchor {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    static constexpr MenuAnchor FromBox(double x, double y, double width, double height) {
        return {x, y, x + width, y + height};
    }
    bool operator==(const MenuAnchor&) const = default;
};

// One row of the list.
struct DropdownItem {
    std::string label;
    bool marked = false;  // drawn highlighted: the current value of a choice
    bool enabled = true;
    bool separator = false;  // a thin divider, never chosen
    bool hasSwatch = false;
    std::uint32_t swatchColor = 0x1C1C20FF;  // 0xRRGGBBAA
    bool keepOpen = false;                   // reported, but the list stays open
};

// How a list is placed beside its anchor; pixel values are unscaled.
struct DropdownOptions {
    int columns = 1;  // 2 or more: a grid, filled row by row
    bool above = false;
    bool centered = false;
    double width = 0.0;  // a one-column list's width; 0 or less: the anchor's
    double offsetX = 0.0;
    double offsetY = 0.0;
};

class PopupListModel {
public:
    virtual ~PopupListModel() = default;
    virtual void ShowAt(const MenuAnchor& anchor, std::vector<DropdownItem> rows, const DropdownOptions& options) = 0;
    // Beside main-list row `row`, while a one-column list is open.
    virtual void ShowSubmenu(int row, std::vector<DropdownItem> rows, double width) = 0;
    virtual void Hide() = 0;
    virtual bool IsOpen() const = 0;
    // 0xRRGGBB, opaque; set before ShowAt.
    virtual void SetAccentColor(std::int32_t rgb) = 0;
};

}  // namespace zelk::vst3
