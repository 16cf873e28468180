/*
 * Turns plain key presses into calls on the top-most open layer. OnKeyboardEvent picks the close,
 * confirm or step method, which walks its own fixed order, asks the layers whether they are open
 * and runs the callback of the one it stops at. Open states are not stored here but asked for at
 * each key, so a layer has to be registered with SetLayer before it can take one.
 */
#include "ui/editor/dialog_stack.h"

#include <utility>

#include "sdk/vstgui/cframe.h"
#include "sdk/vstgui/ctextedit.h"

namespace zelk::vst3 {
namespace {

using L = DialogLayer;

// Return reaches the preset browser and the scene editor before the sample
// browser and the sample editor, Escape the other way round; Return never
// leaves the MIDI-learn mode.
constexpr DialogLayer kEscapeOrder[] = {L::kModalBox,     L::kAboutBox,      L::kPopupList,   L::kSampleBrowser,
                                        L::kSampleEditor, L::kPresetBrowser, L::kSceneEditor, L::kChordMemory,
                                        L::kSettings,     L::kMidiLearn};
constexpr DialogLayer kReturnOrder[] = {L::kModalBox,      L::kAboutBox,    L::kPopupList,
                                        L::kPresetBrowser, L::kSceneEditor, L::kSampleBrowser,
                                        L::kSampleEditor,  L::kChordMemory, L::kSettings};
// The first open one of these takes Up and Down; the questions and lists
// over the browsers keep the keys from them.
constexpr DialogLayer kStepOrder[] = {L::kModalBox, L::kAboutBox, L::kPopupList, L::kSampleBrowser, L::kPresetBrowser};

bool TextFieldFocused(VSTGUI::CFrame* frame) {
    return frame != nullptr && dynamic_cast<VSTGUI::CTextEdit*>(frame->getFocusView()) != nullptr;
}

}  // namespace

void EndTextEdit(VSTGUI::CFrame* frame) {
    if (!TextFieldFocused(frame)) return;
    // Taken before the focus is cleared, because the frame would no longer name the field
    // afterwards.
    VSTGUI::CView* field = frame->getFocusView();
    frame->setFocusView(nullptr);
    field->looseFocus();
}

void DialogStack::SetLayer(DialogLayer layer, DialogLayerActions actions) {
    // kCount is no layer, and using it as an index would write past the array.
    if (layer >= DialogLayer::kCount) return;
    layers_[static_cast<std::size_t>(layer)] = std::move(actions);
}

bool DialogStack::IsOpen(DialogLayer layer) const {
    const DialogLayerActions& actions = Actions(layer);
    return actions.isOpen && actions.isOpen();
}

void DialogStack::OnKeyboardEvent(VSTGUI::KeyboardEvent& event, VSTGUI::CFrame* frame) {
    if (event.type != VSTGUI::EventType::KeyDown || !event.modifiers.empty()) return;
    switch (event.virt) {
        case VSTGUI::VirtualKey::Return:
        case VSTGUI::VirtualKey::Enter:
            event.consumed = ConfirmTopmostDialog(frame);
            break;
        case VSTGUI::VirtualKey::Escape:
            event.consumed = CloseTopmostDialog(frame);
            break;
        case VSTGUI::VirtualKey::Up:
            event.consumed = StepSelection(-1, frame);
            break;
        case VSTGUI::VirtualKey::Down:
            event.consumed = StepSelection(+1, frame);
            break;
        default:
            break;
    }
}

bool DialogStack::CloseTopmostDialog(VSTGUI::CFrame* frame) {
    EndTextEdit(frame);
    for (const DialogLayer layer : kEscapeOrder) {
        if (!IsOpen(layer)) continue;
        // A copy: the action may register the layer anew.
        const std::function<void()> escape = Actions(layer).escape;
        // An open layer without an escape action still ends the walk and takes the key, so Escape
        // does not reach a layer beneath it.
        if (escape) escape();
        return true;
    }
    return false;
}

bool DialogStack::ConfirmTopmostDialog(VSTGUI::CFrame* frame) {
    EndTextEdit(frame);
    for (const DialogLayer layer : kReturnOrder) {
        // Unlike Escape, Return passes an open layer that has nothing to confirm and may act on
        // one further down.
        if (!IsOpen(layer) || !Actions(layer).confirm) continue;
        // Copied as for Escape, so that a confirm action may replace its own registration while it
        // runs.
        const std::function<void()> confirm = Actions(layer).confirm;
        confirm();
        return true;
    }
    return false;
}

bool DialogStack::StepSelection(int direction, VSTGUI::CFrame* frame) {
    if (TextFieldFocused(frame)) return false;
    for (const DialogLayer layer : kStepOrder) {
        if (!IsOpen(layer)) continue;
        const std::function<bool(int)> step = Actions(layer).step;
        // The first open layer decides alone: if it has no step action or the action answers
        // false, the key stays unhandled and no later layer is tried.
        return step && step(direction);
    }
    return false;
}

}  // namespace zelk::vst3
