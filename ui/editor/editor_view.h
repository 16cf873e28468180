// zelk::vst3::ZelkSampleEditorViewWin: the plug-in's editor window in a
// host. It opens and closes the frame, follows the host's size and content
// scale, runs the 33 ms timer and links the window to the editor core,
// which holds the document and the way to the engine.
#pragma once

#include <optional>

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "sdk/vst/vstgui_editor.h"
#include "sdk/vstgui/vstgui.h"
#include "ui/editor/dialog_stack.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/editor_overlays.h"
#include "ui/editor/editor_timer.h"
#include "ui/editor/editor_window.h"
#include "ui/editor/frame_file_chooser.h"
#include "ui/editor/window_zoom.h"

namespace zelk::vst3 {

class ZelkSampleEditorViewWin : public Steinberg::Vst::VSTGUIEditor,
                                public VSTGUI::IControlListener,
                                public VSTGUI::IKeyboardHook,
                                public Steinberg::IPlugViewContentScaleSupport,
                                private EditorViews,
                                private EditorMessages {
public:
    // On the engine's full hooks table, or on one of the caller's.
    ZelkSampleEditorViewWin(Steinberg::Vst::EditController* controller, Engine& engine);
    ZelkSampleEditorViewWin(Steinberg::Vst::EditController* controller, Engine& engine, EngineLink link);
    ~ZelkSampleEditorViewWin() override;

    bool PLUGIN_API open(void* parent, const VSTGUI::PlatformType& platformType) override;
    void PLUGIN_API close() override;

    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultTrue; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;
    Steinberg::tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;

    void valueChanged(VSTGUI::CControl* control) override;
    void onKeyboardEvent(VSTGUI::KeyboardEvent& event, VSTGUI::CFrame* frame) override;

    OBJ_METHODS(ZelkSampleEditorViewWin, VSTGUIEditor)
    DEFINE_INTERFACES
    DEF_INTERFACE(Steinberg::IPlugViewContentScaleSupport)
    END_DEFINE_INTERFACES(VSTGUIEditor)
    REFCOUNT_METHODS(VSTGUIEditor)

    // One timer tick, as the timer runs it.
    void OnTimer();
    // Resizes the host's window to the base size at the current zoom and scale.
    void ApplyFrameScale(double baseWidth, double baseHeight);

    EditorCore& Core() { return core_; }
    const EditorTimer& Timer() const { return timer_; }
    EditorWindow& Window() { return window_; }
    EditorOverlays& Overlays() { return overlays_; }
    DialogStack& Dialogs() { return dialogs_; }
    const WindowZoom& Zoom() const { return zoom_; }
    const Steinberg::ViewRect& ViewSize() const { return rect; }

private:
    EditorServices MakeServices();
    void InstallResizeCallback();
    // The zoom rules with the document's sequencer flag.
    WindowZoom& Sized();

    // EditorViews
    void SyncSamplerPanel() override;
    void RefreshSequencerHeader() override;
    void ApplySequencerVisibility() override;
    void SyncWaveformDialog() override;
    void ShowInputLevel(double levelDb, bool inputOn) override;
    void ShowSlotActivity(std::int32_t bits) override;
    void ExpireStatusText(double nowMs) override;
    std::optional<MenuAnchor> AnchorRect(std::int32_t tag) override;
    std::optional<MenuAnchor> LaneRect(int laneType) override;
    double CurrentZoom() override { return zoom_.zoom; }
    void ChooseZoom(double zoom) override;
    void OpenAboutBox(const std::string& version) override;
    void OpenSettingsDialog(std::int32_t colour, bool useSequencer) override;
    void ShowSettingsColor(std::int32_t colour) override;
    // The settings dialog's new UI max width: stored in the preferences,
    // and the window kept within the cap it sets.
    void SetUiMaxWidth(std::int32_t width);
    // The frame at the zoom, the host's window resized to match.
    void ApplyZoom(double zoom);
    void RefreshTopBar() override;
    void RefreshUndoButtons(bool canUndo, bool canRedo) override;
    void RefreshSoloIndicator(bool anySoloed) override;
    void ShowSlotPadsDimmed(bool dimmed) override;
    void ShowCopySlotMode(bool on) override;
    void ShowRecordLed(int slot, bool on) override;
    void ShowFollowSlot(bool on) override;
    void ShowStepRecord(bool on) override;
    void RefreshSequencerPanel() override;
    void RefreshStepViews() override;
    void RefreshContentMarks() override;
    void RefreshPlayhead() override;
    void UpdateLaunchProgress() override;
    void UpdateIndicatorLeds() override;
    void ShowLaneEditMode(int mode) override;
    void RefreshMidiLearnOverlay() override;
    // EditorMessages while the window is closed: the overlays' modal box
    // asks while it is open; without it a question is not asked (its
    // callback never runs) and an alert not shown.
    void ShowAlert(const std::string&, const std::string&) override {}
    void AskConfirm(const std::string&, const std::string&, const std::string&, std::function<void()>) override {}
    void AskPrompt(const std::string&, const std::string&, const std::string&, const std::string&,
                   std::function<void(const std::string&)>, bool) override {}
    void ShowStatusText(const std::string& name, const std::string& value) override;

    EditorCore core_;
    EditorTimer timer_{core_};
    EditorWindow window_;
    EditorOverlays overlays_;
    DialogStack dialogs_;
    WindowZoom zoom_;
    std::optional<FrameFileChooser> fileChooser_;
    VSTGUI::CVSTGUITimer* refreshTimer_ = nullptr;
    bool firstTickDone_ = false;
    double statusExpiryMs_ = 0.0;
};

}  // namespace zelk::vst3
