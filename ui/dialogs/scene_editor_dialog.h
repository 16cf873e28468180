// The scene editor: a box over the darkened editor where the user renames a
// scene and may set the pattern every track plays in it. It keeps no
// document data: it shows the scene, the chosen pattern and the accent it
// is given and reports clicks through its three callbacks. The name is the
// editor's own text field, laid over SceneEditorNameRect.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>

#include "ui/dialogs/overlay_view.h"

namespace zelk::vst3::winui {

inline constexpr int kSceneEditorChipCount = 8;

struct SceneEditorLayout {
    VSTGUI::CRect box;
    VSTGUI::CRect title;
    VSTGUI::CRect close;
    VSTGUI::CRect nameRow;
    VSTGUI::CRect label;
    VSTGUI::CRect hint;
    VSTGUI::CRect cancel;
    VSTGUI::CRect ok;
    std::array<VSTGUI::CRect, kSceneEditorChipCount> chips;
};

class SceneEditorDialog : public OverlayView {
public:
    enum Part : std::int32_t { kNoPart = 0, kClosePart = 1, kCancelPart = 2, kOkPart = 3, kChipPart = 4 };

    explicit SceneEditorDialog(const VSTGUI::CRect& size);
    SceneEditorDialog(const SceneEditorDialog&) = default;

    void show(std::int32_t sceneIndex);
    // Closes without calling back.
    void hide();
    // Closes, then calls a copy of onClose.
    void close();
    void setSelectedPattern(std::int32_t pattern);
    void setAccent(const VSTGUI::CColor& colour);

    // The part under a point and the chip's index (-1 for the other parts).
    std::pair<std::int32_t, std::int32_t> hitTest(const VSTGUI::CPoint& where) const;

    CBaseObject* newCopy() const override { return new SceneEditorDialog(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

    std::function<void()> onClose;
    std::function<void()> onApply;
    // The chip's number 1..8.
    std::function<void(int)> onPatternChoice;
    std::int32_t scene = 0;
    std::int32_t selectedPattern = 0;  // 0 none, else the chip's number
    VSTGUI::CColor accent;
    std::int32_t pressedPart = kNoPart;
    std::int32_t pressedIndex = -1;
    bool pressedInside = true;

private:
    void ResetPress();
    void DrawButton(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, const char* text, std::int32_t part,
                    bool primary) const;
};

SceneEditorLayout LayoutSceneEditorDialog(const SceneEditorDialog& dialog);
VSTGUI::CRect SceneEditorNameRect(const SceneEditorDialog& dialog);

}  // namespace zelk::vst3::winui
