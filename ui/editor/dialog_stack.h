// The editor's keys: Escape closes the top-most open layer, Return or Enter
// confirms it, Up and Down step through the open browser. The overlays are
// plain views over the panels, so "top-most" is a fixed order of layers,
// one for Escape and one for Return. Each layer registers what it does;
// a layer not registered counts as closed.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

#include "sdk/vstgui/events.h"

namespace VSTGUI {
class CFrame;
}

namespace zelk::vst3 {

enum class DialogLayer : std::size_t {
    kModalBox,
    kAboutBox,
    kPopupList,
    kSampleBrowser,
    kSampleEditor,
    kPresetBrowser,
    kSceneEditor,
    kChordMemory,
    kSettings,
    kMidiLearn,
    kCount,
};

struct DialogLayerActions {
    std::function<bool()> isOpen;
    std::function<void()> escape;
    // Empty: Return passes the layer by.
    std::function<void()> confirm;
    // Up (-1) and Down (+1); empty: the keys stop at the layer unhandled.
    std::function<bool(int direction)> step;
};

class DialogStack {
public:
    void SetLayer(DialogLayer layer, DialogLayerActions actions);

    // The frame's keyboard hook: only key-down events without modifiers
    // are looked at; the handled flag says whether a layer took the key.
    void OnKeyboardEvent(VSTGUI::KeyboardEvent& event, VSTGUI::CFrame* frame);
    // Escape and Return; both first end the edit of a focused text field,
    // so Return while typing confirms what was typed. True when a layer acted.
    bool CloseTopmostDialog(VSTGUI::CFrame* frame);
    bool ConfirmTopmostDialog(VSTGUI::CFrame* frame);
    // Up and Down; left to a focused text field.
    bool StepSelection(int direction, VSTGUI::CFrame* frame);

private:
    bool IsOpen(DialogLayer layer) const;
    const DialogLayerActions& Actions(DialogLayer layer) const { return layers_[static_cast<std::size_t>(layer)]; }

    std::array<DialogLayerActions, static_cast<std::size_t>(DialogLayer::kCount)> layers_{};
};

// Ends the edit of the frame's focused text field, which then reports its text.
void EndTextEdit(VSTGUI::CFrame* frame);

}  // namespace zelk::vst3
