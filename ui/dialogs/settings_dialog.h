// The Settings overlay for the two settings every instance shares: the
// sequencer colour (a swatch whose release opens the colour menu) and the
// UI max width (dragged in steps of 50 between 1000 and 2000, shown only
// with the sequencer). It holds display state only; the editor stores the
// values and hands them back through the setters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "sdk/vstgui/cview.h"

namespace zelk::vst3::winui {

enum SettingsPart : std::size_t {
    kSettingsPanel,
    kSettingsTitle,
    kSettingsClose,
    kSettingsNote,
    kSettingsRule,
    kSettingsColorLabel,
    kSettingsSwatch,
    kSettingsWidthLabel,
    kSettingsWidthBox,
    kSettingsTip1,
    kSettingsTip2,
    kSettingsTip3,
    kSettingsPartCount,
};
using SettingsLayout = std::array<VSTGUI::CRect, kSettingsPartCount>;

SettingsLayout LayoutSettingsDialog(const VSTGUI::CRect& view, double scale, bool sequencerShown);
std::string SettingsTipsText(int line);

class SettingsDialog : public VSTGUI::CView {
public:
    enum Item : std::int32_t { kNoItem = 0, kCloseItem = 1, kSwatchItem = 2 };

    SettingsDialog(const VSTGUI::CRect& size, double uiScale);
    SettingsDialog(const SettingsDialog&) = default;

    void show();
    void hide();
    // Hides, then the close callback (a copy).
    void close();
    bool isOpen() const { return open; }
    void setColor(std::int32_t colour);
    void setUiMaxWidth(std::int32_t width);
    void setSequencerShown(bool shown);
    SettingsLayout Layout() const { return LayoutSettingsDialog(getViewSize(), uiScale, sequencerShown); }
    // The number the width box shows.
    std::int32_t ShownWidth() const { return liveWidthSet ? liveWidth : uiMaxWidth; }

    CBaseObject* newCopy() const override { return new SettingsDialog(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    // Ends a press or a width drag the platform took away, so a later
    // release reports nothing from it.
    VSTGUI::CMouseEventResult onMouseCancel() override;

    std::function<void(const VSTGUI::CRect&)> onColorClicked;
    std::function<void(std::int32_t)> onMaxWidthChanged;
    std::function<void()> onClose;
    double uiScale = 1.0;
    std::int32_t color = 0x5394A7;
    std::int32_t uiMaxWidth = 2000;
    bool sequencerShown = true;
    bool open = false;
    std::int32_t pressedItem = kNoItem;
    bool pressedInside = true;
    bool widthDrag = false;
    double dragStartY = 0.0;
    std::int32_t widthAtDragStart = 2000;
    std::int32_t liveWidth = 0;
    bool liveWidthSet = false;

private:
    void DrawSwatch(VSTGUI::CDrawContext* context, const SettingsLayout& layout) const;
    void DrawWidthRows(VSTGUI::CDrawContext* context, const SettingsLayout& layout) const;
    void DragWidthTo(double y);
};

}  // namespace zelk::vst3::winui
