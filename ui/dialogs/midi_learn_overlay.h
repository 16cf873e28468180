// Lies over a panel while the editor learns MIDI controllers: a frame round
// every learnable control, a tint and a badge with the controller number
// where one is assigned, a stronger frame round the control chosen. A click
// chooses a control, a double click clears it; the editor owns the
// assignments. While open it swallows every left click over its area.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

struct MidiLearnZone {
    std::int32_t target = 0;  // the slot parameter learned
    VSTGUI::CRect rect;       // frame coordinates
};

class MidiLearnOverlay : public VSTGUI::CView {
public:
    explicit MidiLearnOverlay(const VSTGUI::CRect& size);
    MidiLearnOverlay(const MidiLearnOverlay&) = default;

    void setZones(std::vector<MidiLearnZone> newZones);
    // Indexed by target; 0 = none.
    void setCcNumbers(const std::vector<std::int32_t>& numbers);
    void setSelectedTarget(std::int32_t target);
    void show();
    void hide();
    bool isOpen() const { return open; }

    CBaseObject* newCopy() const override { return new MidiLearnOverlay(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;

    std::function<void(int)> onSelect;
    std::function<void(int)> onClear;
    std::vector<MidiLearnZone> zones;
    std::vector<std::int32_t> ccNumbers;
    std::int32_t selectedTarget = -1;
    bool open = false;

private:
    void RedrawWhenOpen();
    std::int32_t NumberOf(std::int32_t target) const;
};

}  // namespace zelk::vst3::winui
