// What the preset and the sample browser share: the two columns of rows
// with their scrolls, closing on a click outside, and the press on one part (and row)
// that fires when released over the same part.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/dialogs/browser_row.h"
#include "ui/dialogs/overlay_view.h"

namespace zelk::vst3::winui {

// A part of a browser and the row it lies in (-1 for the parts outside rows).
struct BrowserHit {
    std::int32_t part = 0;  // 0: nothing
    std::int32_t row = -1;
    bool operator==(const BrowserHit&) const = default;
};

class BrowserOverlay : public OverlayView {
public:
    explicit BrowserOverlay(const VSTGUI::CRect& size);
    BrowserOverlay(const BrowserOverlay&) = default;

    // Closes without calling back.
    virtual void hide();
    virtual BrowserHit HitTest(const VSTGUI::CPoint& where) const = 0;

    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

    std::function<void()> onClosed;
    std::vector<vst3::BrowserRow> folders;
    std::vector<vst3::BrowserRow> files;
    std::string pathText;
    std::int32_t pressedPart = 0;
    std::int32_t pressedRow = -1;
    bool pressedInside = true;
    double folderScroll = 0;
    double fileScroll = 0;

protected:
    // Opens with both columns scrolled to the top.
    void Open();
    // Closes, then calls a copy of onClosed.
    VSTGUI::CMouseEventResult Dismiss();
    void ResetPressed();
    void Press(const BrowserHit& hit);
    // Ends the press: true, with the part pressed, when the release lands on it.
    bool ReleasePress(const VSTGUI::CPoint& where, BrowserHit& pressed);
    bool PressedOver(std::int32_t part) const { return pressedPart == part && pressedInside; }
    // The pressed row of that part while the pointer is over it, else -1.
    int PressedRowOf(std::int32_t part) const { return PressedOver(part) ? pressedRow : -1; }
    // Brings a file row into view in the files' rows area.
    void ScrollFileIntoView(std::int32_t row, const VSTGUI::CRect& fileRows);
    // Scrolls the column under the point by delta units.
    void ScrollColumnAt(const VSTGUI::CPoint& p, double delta, const VSTGUI::CRect& fileRows,
                        const VSTGUI::CRect& folderRows);
};

}  // namespace zelk::vst3::winui
