// The chord memory overlay: four columns of intervals -12..+12 set by
// dragging, "Reset", a close cross, every change reported at once. The
// editor places its box and opens it; a click outside closes it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "sdk/vstgui/ccolor.h"
#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

struct ChordMemoryLayout {
    VSTGUI::CRect title;
    VSTGUI::CRect reset;
    VSTGUI::CRect close;
    std::array<VSTGUI::CRect, 4> labels;
    std::array<VSTGUI::CRect, 4> wells;
};

class ChordMemoryPanel : public VSTGUI::CView {
public:
    enum Button : std::int32_t { kNoButton = 0, kCloseButton = 1, kResetButton = 2 };

    // Scale 0 or less is 1; made invisible.
    ChordMemoryPanel(const VSTGUI::CRect& size, double scale);
    ChordMemoryPanel(const ChordMemoryPanel&) = default;

    void setColor(const VSTGUI::CColor& colour) { accentColor = colour; }
    void hide();
    bool isOpen() const { return open; }
    // The drag rule: the well's top is +12, its centre 0, its bottom -12.
    void setIntervalFromPoint(const VSTGUI::CPoint& where);
    ChordMemoryLayout Layout() const;

    CBaseObject* newCopy() const override { return new ChordMemoryPanel(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // The platform took the press away: a drag or held button ends.
    VSTGUI::CMouseEventResult onMouseCancel() override;
    // Open, the wheel goes no further than the panel.
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;

    std::function<void(const std::array<std::int32_t, 4>&)> onChange;
    std::function<void()> onClose;
    double scale = 1.0;
    VSTGUI::CColor accentColor;
    std::array<std::int32_t, 4> intervals{};
    VSTGUI::CRect box;
    std::int32_t draggedColumn = -1;
    bool open = false;
    std::int32_t pressed = kNoButton;
    bool pressedInside = true;

private:
    VSTGUI::CRect ButtonRect(std::int32_t button) const;
    void DrawColumn(VSTGUI::CDrawContext* context, const ChordMemoryLayout& layout, int column) const;
    void EndPress();
};

}  // namespace zelk::vst3::winui
