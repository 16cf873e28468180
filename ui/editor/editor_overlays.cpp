/*
 * Builds the dialogs and text fields that lie over the editor's panels and ties them to the core
 * and the dialog stack. Build adds the views to the frame in drawing order, makes the bindings,
 * points the core's services at them and then registers the layers that answer escape and confirm.
 * Forget takes the same links apart before the frame destroys the views. In between, FitToHeight
 * follows the window's height, TextFieldChanged sorts out edits of the fields and
 * PutAwayClosedFields hides leftovers. The views belong to the frame, so the pointers kept here
 * are good only between Build and Forget.
 */
#include "ui/editor/editor_overlays.h"

#include <utility>

#include "ui/editor/control_tags.h"
#include "ui/editor/frame_placing.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/window_zoom.h"
#include "ui/widgets/ui_fonts.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {
namespace {

using VSTGUI::CColor;
using VSTGUI::CRect;
using winui::UiPalette;

// How one field is drawn. The font is held as a function and a size instead of a font object, so
// the looks below can be compile-time constants and a font is made only when a field is.
struct TextFieldLook {
    double cornerRadius;
    CColor back;
    CColor frame;
    winui::FontPtr (*font)(double);
    double fontSize;
    CColor text;
};

constexpr TextFieldLook kPresetNameLook{
    4,    UiPalette::PresetNameFieldFill, UiPalette::PresetNameFieldFrame, &winui::MakeSemiboldFont,
    12.5, UiPalette::PresetNameFieldText};
constexpr TextFieldLook kPromptLook{4,  UiPalette::PromptFieldFill, UiPalette::PromptFieldFrame, &winui::MakeUiFont,
                                    14, UiPalette::PromptFieldText};
constexpr TextFieldLook kSampleNameLook{
    6,    UiPalette::SampleNameFieldFill, UiPalette::SampleNameFieldFrame, &winui::MakeUiFont,
    11.6, UiPalette::SampleNameFieldText};
// The scene name is typed in a field that looks as the prompt's.
constexpr const TextFieldLook& kSceneNameLook = kPromptLook;
constexpr double kTextFieldInset = 10.0;
constexpr double kSampleNameInset = 8.0;

// Made on a 1 x 1 spot, empty, hidden and deaf to the mouse; its dialog's
// placement moves it over the dialog while it is needed.
VSTGUI::CTextEdit* MakeTextField(std::int32_t tag, VSTGUI::IControlListener* listener, const TextFieldLook& look) {
    auto* field = new VSTGUI::CTextEdit(CRect(0, 0, 1, 1), listener, tag);
    field->setStyle(VSTGUI::kRoundRectStyle);
    field->setRoundRectRadius(look.cornerRadius);
    field->setFrameWidth(1);
    field->setBackColor(look.back);
    field->setFrameColor(look.frame);
    // The returned font pointer is a temporary that ends with this statement; the field keeps its
    // own reference to the font.
    field->setFont(look.font(look.fontSize).get());
    field->setFontColor(look.text);
    field->setHoriAlign(VSTGUI::kLeftText);
    field->setTextInset(VSTGUI::CPoint(kTextFieldInset, 0));
    field->setVisible(false);
    field->setMouseEnabled(false);
    return field;
}

// The unzoomed window with the sequencer shown. Overlays start at this size, and FitToHeight gives
// them the height in use later.
CRect WholeWindow() { return CRect(0, 0, kBaseWidth, kBaseHeightWithSequencer); }

bool ShownField(const VSTGUI::CTextEdit* field) { return field != nullptr && field->isVisible(); }

// The panels' settings and chord memory controls scale by this inside the window's zoom.
constexpr double kSmallOverlayScale = 0.8;

// Searches depth first and returns the first control with the tag, or null. A view is tested as a
// control before it is searched as a container, so a control that is itself a container is found
// ahead of its children.
const VSTGUI::CView* FindTagged(const VSTGUI::CViewContainer& container, std::int32_t tag) {
    for (std::uint32_t i = 0; i < container.getNbViews(); ++i) {
        const VSTGUI::CView* view = container.getView(i);
        if (const auto* control = dynamic_cast<const VSTGUI::CControl*>(view); control && control->getTag() == tag)
            return view;
        if (const auto* inner = dynamic_cast<const VSTGUI::CViewContainer*>(view))
            if (const VSTGUI::CView* found = FindTagged(*inner, tag)) return found;
    }
    return nullptr;
}

// The core's service left pointing at nothing if it was this binding, and the binding let go.
template <class Service, class Binding>
void Release(Service*& service, std::optional<Binding>& binding) {
    // By now the service may point at something else, so it is cleared only if it still holds this
    // binding's address. The comparison has to come before the reset, while there is still a
    // binding to take the address of.
    if (binding && service == &*binding) service = nullptr;
    binding.reset();
}

}  // namespace

// The order of the addView calls is the drawing order, since a frame draws later children over
// earlier ones. Each name field is therefore added right after its dialog; added before it, the
// field would be covered. A new overlay has to go in at the depth where it should appear.
void EditorOverlays::Build(VSTGUI::CFrame& frame, VSTGUI::IControlListener* listener, EditorCore& core,
                           ModalMessages::StatusLine statusLine, DialogStack& stack) {
    menus_.BuildSettingsAndPopup(frame, WholeWindow());
    BuildChordMemory(frame, core, stack);
    sceneEditor_ = new winui::SceneEditorDialog(WholeWindow());
    frame.addView(sceneEditor_);
    sceneNameField_ = MakeTextField(ControlTag::kSceneNameField, listener, kSceneNameLook);
    frame.addView(sceneNameField_);
    presetBrowser_ = new winui::PresetBrowser(WholeWindow());
    frame.addView(presetBrowser_);
    presetNameField_ = MakeTextField(ControlTag::kPresetNameField, listener, kPresetNameLook);
    frame.addView(presetNameField_);
    waveformDialog_ = new winui::WaveformDialog(WholeWindow());
    frame.addView(waveformDialog_);
    sampleNameField_ = MakeTextField(ControlTag::kSampleNameField, listener, kSampleNameLook);
    // Replaces the inset of 10 that MakeTextField gave the field with the narrower 8.
    sampleNameField_->setTextInset(VSTGUI::CPoint(kSampleNameInset, 0));
    frame.addView(sampleNameField_);
    loadSampleDialog_ = new winui::LoadSampleDialog(WholeWindow());
    frame.addView(loadSampleDialog_);
    menus_.BuildAbout(frame, WholeWindow());
    // The question box and its field come last, so a question asked from within another dialog is
    // drawn over that dialog.
    box_ = new winui::ModalDialog(WholeWindow());
    frame.addView(box_);
    promptField_ = MakeTextField(ControlTag::kPromptField, listener, kPromptLook);
    frame.addView(promptField_);

    // Built() tests messages_ alone, yet the methods it guards also use the preset, sample and
    // scene bindings. This holds because Build makes all of them in one go and Forget drops all of
    // them in one go; keep it so when adding a binding.
    messages_.emplace(box_, promptField_, std::move(statusLine));
    presetBinding_.emplace(presetBrowser_, presetNameField_);
    presetBinding_->Connect(core.PresetBrowser());
    // The services receive addresses inside the optionals. They stay good until the optional is
    // reset or filled again, which is why Forget clears them from the services too.
    core.Services().messages = &*messages_;
    core.Services().presetBrowser = &*presetBinding_;
    sampleEditorBinding_.emplace(waveformDialog_, sampleNameField_);
    sampleEditorBinding_->Connect(core);
    core.Services().sampleEditor = &*sampleEditorBinding_;
    sampleBrowserBinding_.emplace(loadSampleDialog_);
    sampleBrowserBinding_->Connect(core.SampleBrowser());
    core.Services().loadSampleDialog = &*sampleBrowserBinding_;
    sceneBinding_.emplace(sceneEditor_, sceneNameField_);
    sceneBinding_->Connect(core);
    core.Services().sceneEditor = &*sceneBinding_;
    // Last, because the layers capture the address of the messages object made above.
    RegisterLayers(core, stack);
}

void EditorOverlays::BuildChordMemory(VSTGUI::CFrame& frame, EditorCore& core, DialogStack& stack) {
    chordMemory_ = new winui::ChordMemoryPanel(WholeWindow(), kSmallOverlayScale);
    frame.addView(chordMemory_);
    VSTGUI::CFrame* window = &frame;
    // The control is looked up at each call, so the panel gets its present place and not the one
    // it had at build time. If no control has the tag, the answer is an empty rectangle.
    chordBinding_.emplace(chordMemory_, [window] {
        const VSTGUI::CView* control = FindTagged(*window, ControlTag::kChordMemory);
        return control != nullptr ? control->getViewSize() : CRect();
    });
    chordBinding_->Connect(core);
    core.Services().chordMemory = &*chordBinding_;
    winui::ChordMemoryPanel* panel = chordMemory_;
    EditorCore* owner = &core;
    // The panel is hidden before the refresh because refreshing the sequencer panel asks whether
    // the chord panel is open. The other way round, it would be drawn as if the panel were still
    // there. Escape and confirm share this one function, as the panel has nothing to apply.
    const auto close = [panel, owner] {
        panel->hide();
        owner->Views().RefreshSequencerPanel();
    };
    stack.SetLayer(DialogLayer::kChordMemory,
                   {.isOpen = [panel] { return panel->isOpen(); }, .escape = close, .confirm = close, .step = {}});
}

// The callbacks capture plain pointers to views, commands and the messages object, so they outlive
// none of them: Forget has to empty these layers before the views and bindings go.
void EditorOverlays::RegisterLayers(EditorCore& core, DialogStack& stack) {
    menus_.RegisterLayers(core, stack);
    ModalMessages* messages = &*messages_;
    winui::ModalDialog* box = box_;
    stack.SetLayer(DialogLayer::kModalBox, {.isOpen = [box] { return box->isOpen(); },
                                            .escape = [messages] { messages->CancelModal(); },
                                            .confirm = [messages] { messages->ConfirmModal(); },
                                            .step = {}});
    PresetBrowserCommands* presets = &core.PresetBrowser();
    winui::PresetBrowser* browser = presetBrowser_;
    stack.SetLayer(DialogLayer::kPresetBrowser,
                   {.isOpen = [browser] { return browser->isOpen(); },
                    .escape = [presets] { presets->ClosePresetBrowser(); },
                    .confirm =
                        [presets] {
                            // Confirm means save only in save mode; in any other mode it closes
                            // the browser just as escape does.
                            if (presets->State().presetBrowserMode == kPresetBrowserSave)
                                presets->SavePresetFromBrowser();
                            else
                                presets->ClosePresetBrowser();
                        },
                    .step = [presets](int direction) { return presets->StepPresetSelection(direction); }});
    EditorCore* owner = &core;
    winui::SceneEditorDialog* scenes = sceneEditor_;
    stack.SetLayer(DialogLayer::kSceneEditor, {.isOpen = [scenes] { return scenes->isOpen(); },
                                               .escape = [owner] { CloseSceneEditor(*owner); },
                                               .confirm = [owner] { ApplySceneEditor(*owner); },
                                               .step = {}});
    // The sample browser is the core's model until its view is built.
    SampleBrowserCommands* samples = &core.SampleBrowser();
    // The open flag is read through the services at each call, not from a captured view, so the
    // answer follows whichever model the core holds at that moment and is false when there is
    // none.
    stack.SetLayer(
        DialogLayer::kSampleBrowser,
        {.isOpen = [owner] { return owner->Services().loadSampleDialog && owner->Services().loadSampleDialog->open; },
         .escape = [samples] { samples->CloseLoadSampleDialog(); },
         .confirm = [samples] { samples->CloseLoadSampleDialog(); },
         .step = [samples](int direction) { return samples->StepLoadDialogSelection(direction); }});
    SampleEditorCommands* editor = &core.SampleEditor();
    stack.SetLayer(DialogLayer::kSampleEditor, {.isOpen = [editor] { return editor->IsOpen(); },
                                                .escape = [editor] { editor->CloseWaveformDialog(); },
                                                .confirm = [editor] { editor->CloseWaveformDialog(); },
                                                .step = {}});
}

// Each dialog is taken apart from the outside in: first its layer, whose callbacks point at the
// view or its commands, then its binding, and last the plain pointers. The caller closes the frame
// only afterwards, so nothing is left that could reach a destroyed view.
void EditorOverlays::Forget(EditorCore& core, EditorMessages* windowless, DialogStack& stack) {
    stack.SetLayer(DialogLayer::kModalBox, {});
    stack.SetLayer(DialogLayer::kPresetBrowser, {});
    stack.SetLayer(DialogLayer::kSampleBrowser, {});
    menus_.Forget(core, stack);
    stack.SetLayer(DialogLayer::kSceneEditor, {});
    Release(core.Services().sceneEditor, sceneBinding_);
    sceneEditor_ = nullptr;
    sceneNameField_ = nullptr;
    stack.SetLayer(DialogLayer::kChordMemory, {});
    Release(core.Services().chordMemory, chordBinding_);
    chordMemory_ = nullptr;
    stack.SetLayer(DialogLayer::kSampleEditor, {});
    Release(core.Services().sampleEditor, sampleEditorBinding_);
    Release(core.Services().loadSampleDialog, sampleBrowserBinding_);
    waveformDialog_ = nullptr;
    sampleNameField_ = nullptr;
    loadSampleDialog_ = nullptr;
    // Compared before the reset below, since Messages() returns null once the optional is empty. A
    // messages service that someone else has put in is left alone; otherwise the editor itself
    // takes over.
    if (core.Services().messages == Messages()) core.Services().messages = windowless;
    messages_.reset();
    Release(core.Services().presetBrowser, presetBinding_);
    presetBrowser_ = nullptr;
    presetNameField_ = nullptr;
    box_ = nullptr;
    promptField_ = nullptr;
}

// Returns true when the edit needs no further handling, which stops the editor from dispatching it
// by tag. The sample name field is not claimed here, so its edit goes on to that dispatch.
bool EditorOverlays::TextFieldChanged(VSTGUI::CControl* control) {
    if (control == nullptr || !Built()) return false;
    if (control == presetNameField_) {
        presetBinding_->NameFieldEdited();
        return true;
    }
    if (control == promptField_) {
        messages_->FieldTextChanged();
        return true;
    }
    if (control == sceneNameField_) return true;  // read when the scene editor is applied
    return false;
}

// Only the height varies; the width stays at the base width because zooming is done by the frame.
// The dialogs are resized first and the fields placed afterwards, as the fields lie over their
// dialogs.
void EditorOverlays::FitToHeight(double height) {
    if (!Built()) return;
    const CRect size(0, 0, kBaseWidth, height);
    menus_.FitToHeight(size);
    for (VSTGUI::CView* overlay :
         {static_cast<VSTGUI::CView*>(chordMemory_), static_cast<VSTGUI::CView*>(sceneEditor_),
          static_cast<VSTGUI::CView*>(presetBrowser_), static_cast<VSTGUI::CView*>(waveformDialog_),
          static_cast<VSTGUI::CView*>(loadSampleDialog_), static_cast<VSTGUI::CView*>(box_)})
        ResizeView(overlay, size);
    messages_->UpdateModalTextEdit();
    if (presetBrowser_->isOpen()) presetBinding_->Changed();
    // The field's own text is handed back to it, so a name being typed is kept while the field
    // moves.
    if (waveformDialog_->isOpen()) sampleEditorBinding_->ShowNameField(sampleNameField_->getText().getString());
    sceneBinding_->PlaceNameField();
}

// Runs after every timer tick, so each line first tests for a field that is visible while its
// dialog is closed, and normally nothing more happens. The update called is the one that also
// places the field when the dialog is open.
void EditorOverlays::PutAwayClosedFields(EditorCore& core) {
    if (!Built()) return;
    if (ShownField(promptField_) && !box_->isOpen()) messages_->UpdateModalTextEdit();
    if (ShownField(presetNameField_) && !presetBrowser_->isOpen()) core.PresetBrowser().UpdatePresetBrowserTextEdit();
    if (ShownField(sampleNameField_) && !waveformDialog_->isOpen()) core.SampleEditor().UpdateWaveformNameEdit();
    if (ShownField(sceneNameField_) && !sceneEditor_->isOpen()) sceneBinding_->PlaceNameField();
}

}  // namespace zelk::vst3
