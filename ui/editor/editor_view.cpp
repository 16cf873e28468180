/*
 * Puts the editor window together and is the host's and the core's way into it. The constructor
 * restores preferences and size; open builds the frame, panels, overlays, file chooser and timer,
 * and close takes them down in an order that leaves no callback pointing at something gone.
 * Control changes go from valueChanged to the dispatcher, and the core answers through the view
 * methods here, which pass the refresh on to the panels. Sizes are kept in unzoomed base units,
 * and Sized() joins them with the document's sequencer flag whenever the window's height or zoom
 * is worked out.
 */
#include "ui/editor/editor_view.h"

#include <algorithm>
#include <utility>

#include "library/midi_mappings.h"
#include "library/preferences.h"
#include "library/user_folders.h"
#include "ui/editor/chord_memory.h"
#include "ui/editor/control_dispatch.h"
#include "ui/editor/menu_commands.h"
#include "ui/editor/midi_learn_commands.h"
#include "ui/editor/mute_paint.h"
#include "ui/editor/scene_commands.h"
#include "ui/editor/sequencer_lane_binding.h"
#include "ui/editor/slot_commands.h"
#include "ui/editor/value_control_dispatch.h"
#include "ui/widgets/bar_lane.h"
#include "ui/widgets/swing_knob.h"
#include "ui/widgets/ui_palette.h"

namespace zelk::vst3 {

using Steinberg::kInvalidArgument;
using Steinberg::kResultOk;
using Steinberg::tresult;

namespace {

// Also the length promised for ShowStatusText in the services interface; change both together.
constexpr double kStatusShownMs = 3000.0;
constexpr std::int32_t kLargestColour = 0xFFFFFF;

// The rectangle is in the coordinates of the view's parent, so it suits a menu on the frame only
// for views that lie directly in the frame.
MenuAnchor AnchorOf(const VSTGUI::CView& view) {
    const VSTGUI::CRect r = view.getViewSize();
    return MenuAnchor{r.left, r.top, r.right, r.bottom};
}

}  // namespace

ZelkSampleEditorViewWin::ZelkSampleEditorViewWin(Steinberg::Vst::EditController* controller, Engine& engine)
    : ZelkSampleEditorViewWin(controller, engine, EngineLink(&engine)) {}

// MakeServices is called while core_ is still being constructed. That works because it only takes
// the addresses of this object's bases, which exist before any member does.
ZelkSampleEditorViewWin::ZelkSampleEditorViewWin(Steinberg::Vst::EditController* controller, Engine& engine,
                                                 EngineLink link)
    : VSTGUIEditor(controller), core_(engine, std::move(link), MakeServices()) {
    const Preferences preferences = LoadPreferences();
    // Stored preferences may hold any number, so both values are brought into range before use: a
    // negative colour becomes 0, and one above 0xFFFFFF becomes 0xFFFFFF.
    core_.SetSharedSequencerColor(std::clamp(preferences.drums_shared_color_hex, 0, kLargestColour));
    zoom_.uiMaxWidth = std::clamp(preferences.drums_ui_max_width, kMinUiMaxWidth, kMaxUiMaxWidth);
    core_.MidiMappings() = LoadMidiMappings();
    // With no stored size, InitialZoom is given 0 by 0. The maximum width has to be set before
    // this, as it is one of the inputs.
    const auto [storedWidth, storedHeight] = core_.Link().StoredWindowSize().value_or(std::pair(0.0, 0.0));
    zoom_.zoom = InitialZoom(storedWidth, storedHeight, zoom_.uiMaxWidth);
    // A host may ask for the size before it opens the view, so the rectangle is ready from here
    // on.
    rect = zoom_.ZoomedRect(kBaseWidth, kBaseHeightWithSequencer);
}

// A host that releases the view without removing it first still leaves the
// engine with no callback into it and its document stored.
ZelkSampleEditorViewWin::~ZelkSampleEditorViewWin() {
    // Calls made in this destructor still reach this class's own close. Without a frame close is
    // called directly, because the resize callback and the document need ending even then.
    if (frame != nullptr) {
        VSTGUIEditor::removed();
    } else {
        close();
    }
}

EditorServices ZelkSampleEditorViewWin::MakeServices() {
    EditorServices services;
    services.messages = this;
    services.views = this;
    return services;
}

// The document owns the sequencer flag, and undo or a restore can change it at any time, so it is
// copied anew at each call. Use this instead of zoom_ wherever the height matters. The result is a
// reference to zoom_, so writing through it changes the window's own state.
WindowZoom& ZelkSampleEditorViewWin::Sized() {
    zoom_.useSequencer = core_.Document().useSequencer;
    return zoom_;
}

// Builds from the bottom up: frame, document, panels, overlays, chooser, first refresh, timer. A
// second call while the frame exists changes nothing and reports success.
bool PLUGIN_API ZelkSampleEditorViewWin::open(void* parent, const VSTGUI::PlatformType& platformType) {
    if (frame != nullptr) return true;
    LocateFactoryFolder();
    // A resource path that is already set is kept; ours is used only if there is none and the
    // folder is known.
    if (VSTGUI::getResourceBasePath().empty() && !ResourceBasePathStorage().empty())
        VSTGUI::setResourceBasePath(ResourceBasePathStorage().string());
    // The host may have resized or rescaled the view since the constructor ran, so the zoom is
    // taken from the rectangle's width again.
    zoom_.zoom = Sized().ZoomForWidth(rect.getWidth());

    frame = new VSTGUI::CFrame(VSTGUI::CRect(0, 0, kBaseWidth, kBaseHeightWithSequencer), this);
    frame->setBackgroundColor(winui::UiPalette::WindowBackground);
    if (!frame->open(parent, platformType)) {
        // Closing a frame also gives up its reference, so the pointer is only cleared and must not
        // be deleted.
        frame->close();
        frame = nullptr;
        return false;
    }
    if (zoom_.FrameZoom() != 1.0) frame->setZoom(zoom_.FrameZoom());
    InstallResizeCallback();
    core_.OpenDocument();

    WindowCallbacks callbacks;
    callbacks.logoClicked = [this] { ShowZoomMenu(core_); };
    callbacks.mutePaint = [this](int slot, bool press) { PaintSlotMute(core_, slot, press); };
    window_.Build(*frame, this, std::move(callbacks), core_.State().selectedLane);
    BindSequencerLanes(window_.Sequencer(), core_);
    // The overlays last: they draw over the panels.
    overlays_.Build(
        *frame, this, core_, [this](const std::string& name, const std::string& value) { ShowStatusText(name, value); },
        dialogs_);
    overlays_.Menus().Connect(core_, [this](std::int32_t width) { SetUiMaxWidth(width); });
    window_.LearnOverlays().Connect(core_);
    dialogs_.SetLayer(DialogLayer::kMidiLearn, {.isOpen = [this] { return core_.State().midiLearnMode; },
                                                .escape = [this] { ExitMidiLearn(core_); },
                                                .confirm = {},
                                                .step = {}});
    // After the overlays, because their Build has just replaced the messages service with the
    // modal box. Made earlier, the chooser would be given the editor's own window-less messages
    // instead.
    fileChooser_.emplace(frame, core_.Services().messages);
    core_.Services().chooser = &*fileChooser_;
    SyncSamplerPanel();
    RefreshTopBar();
    RefreshSequencerPanel();
    RefreshPlayhead();
    frame->registerKeyboardHook(this);
    core_.PushMidiMappings();
    core_.ResetUndoHistory();
    core_.PushChangedSlotParams(true);
    ApplySequencerVisibility();
    // The timer starts at once, hence its place at the end: the first tick finds every panel,
    // overlay and service in place.
    refreshTimer_ = new VSTGUI::CVSTGUITimer([this](VSTGUI::CVSTGUITimer*) { OnTimer(); }, kEditorTimerMs, true);
    return true;
}

void ZelkSampleEditorViewWin::InstallResizeCallback() {
    core_.Link().SetResizeCallback([this](double width, double height) { ApplyFrameScale(width, height); });
}

// The parts down to the frame test also run for a view that never opened or failed to open.
// Everything after it needs the frame.
void PLUGIN_API ZelkSampleEditorViewWin::close() {
    // Stopped first, so no tick can arrive while the window is half taken down.
    if (refreshTimer_ != nullptr) {
        refreshTimer_->stop();
        refreshTimer_->forget();
        refreshTimer_ = nullptr;
    }
    core_.ReleaseHeldInputs();
    // Learning ends with the window, without a refresh.
    core_.State().midiLearnMode = false;
    core_.State().learnTarget = -1;
    core_.CloseDocument();
    // The callback captures this object, so an empty one replaces it before the object can go.
    core_.Link().SetResizeCallback(ResizeCallback{});
    // The service is cleared before the chooser is destroyed, and the chooser goes before the
    // overlays, whose messages object it was given.
    core_.Services().chooser = nullptr;
    fileChooser_.reset();
    if (frame == nullptr) return;
    // The overlays let go while their views still exist; the frame destroys those views when it
    // closes below.
    overlays_.Forget(core_, this, dialogs_);
    dialogs_.SetLayer(DialogLayer::kMidiLearn, {});
    frame->unregisterKeyboardHook(this);
    frame->close();
    frame = nullptr;
    window_.Forget();
}

// The host has the last word on size. Its width alone decides the zoom, and the resulting size is
// given to the engine link, from which the constructor reads it back for the next window.
tresult PLUGIN_API ZelkSampleEditorViewWin::onSize(Steinberg::ViewRect* newSize) {
    if (newSize == nullptr) return kInvalidArgument;
    rect = *newSize;
    WindowZoom& sized = Sized();
    sized.zoom = sized.ZoomForWidth(rect.getWidth());
    core_.Link().SetWindowSize(sized.StoredWidth(), sized.StoredHeight());
    if (frame != nullptr) frame->setZoom(sized.FrameZoom());
    return kResultOk;
}

tresult PLUGIN_API ZelkSampleEditorViewWin::checkSizeConstraint(Steinberg::ViewRect* proposal) {
    if (proposal == nullptr) return kInvalidArgument;
    *proposal = Sized().Constrain(*proposal);
    return kResultOk;
}

tresult PLUGIN_API ZelkSampleEditorViewWin::setContentScaleFactor(ScaleFactor factor) {
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    if (!(factor > 0.0f)) return kInvalidArgument;
    if (factor == zoom_.contentScale) return kResultOk;
    const double old = zoom_.contentScale;
    zoom_.contentScale = factor;
    // An open window asks the host for its new size. Without a frame there is only the rectangle
    // to adjust: going from 1.0 to 1.5, a width of 800 becomes 1200, with the top left corner
    // staying put.
    if (frame != nullptr) {
        frame->setZoom(zoom_.FrameZoom());
        ApplyFrameScale(kBaseWidth, Sized().BaseHeight());
    } else {
        const double ratio = factor / old;
        rect.right = rect.left + RoundToPixels(rect.getWidth() * ratio);
        rect.bottom = rect.top + RoundToPixels(rect.getHeight() * ratio);
    }
    return kResultOk;
}

// Takes unzoomed sizes and only asks: the host answers through onSize, which sets the rectangle.
// Before the host has supplied its plug frame there is nobody to ask, and nothing happens.
void ZelkSampleEditorViewWin::ApplyFrameScale(double baseWidth, double baseHeight) {
    if (plugFrame == nullptr) return;
    Steinberg::ViewRect wanted = Sized().ZoomedRect(baseWidth, baseHeight);
    checkSizeConstraint(&wanted);
    requestResize(wanted);
}

void ZelkSampleEditorViewWin::OnTimer() {
    timer_.Tick();
    // After the tick, since the tick itself can close a dialog and leave its field behind.
    overlays_.PutAwayClosedFields(core_);
    if (firstTickDone_) return;
    // Once after opening: the host gives the window its zoomed size.
    firstTickDone_ = true;
    ApplyFrameScale(kBaseWidth, Sized().BaseHeight());
}

void ZelkSampleEditorViewWin::valueChanged(VSTGUI::CControl* control) {
    if (control == nullptr) return;
    // Text fields come first because their edits are handled by the overlays' bindings. What they
    // do not claim is dispatched by its tag.
    if (overlays_.TextFieldChanged(control)) return;
    // The swing knob keeps its amount apart from the control value.
    const auto* swing = dynamic_cast<const winui::SwingKnob*>(control);
    DispatchControl(core_, control->getTag(), swing != nullptr ? swing->swing() : control->getValue());
}

void ZelkSampleEditorViewWin::onKeyboardEvent(VSTGUI::KeyboardEvent& event, VSTGUI::CFrame* keyFrame) {
    dialogs_.OnKeyboardEvent(event, keyFrame);
}

void ZelkSampleEditorViewWin::SyncSamplerPanel() {
    window_.SyncSamplerPanel(core_.Document().samplerDocument, core_.SelectedSlotIndex(),
                             core_.SlotSampleDisplayName());
    // The header shows modulation next to the panel's content, so it is redrawn with the offsets
    // from the timer's last poll.
    RefreshSequencerHeader();
}

// Undo, paste and restores change the sample behind the dialog too.
void ZelkSampleEditorViewWin::SyncWaveformDialog() {
    // Samples are read again only while the dialog is open; the model itself is synced either way.
    if (core_.SampleEditor().IsOpen()) core_.SampleEditor().RefreshWaveformSamples();
    core_.SampleEditor().SyncWaveformDialog();
}

void ZelkSampleEditorViewWin::RefreshSequencerHeader() { window_.ShowModulation(timer_.ModulationOffsets()); }

// Brings everything that depends on the sequencer flag into line, from the panel to the host's
// window. The menus and dialogs closed here belong to the sequencer and would otherwise stay open
// over a panel that is gone.
void ZelkSampleEditorViewWin::ApplySequencerVisibility() {
    const WindowZoom& sized = Sized();
    window_.ShowSequencerPanel(sized.useSequencer);
    if (!sized.useSequencer) {
        ClosePopupList(core_);
        CloseChordMemoryPanel(core_);
        CloseSceneEditor(core_);
    }
    // Its width setting is offered only with the sequencer shown.
    if (winui::SettingsDialog* settings = overlays_.Menus().Settings()) settings->setSequencerShown(sized.useSequencer);
    RefreshMidiLearnOverlay();
    if (frame == nullptr) return;
    // The frame ends where the window does, so no hidden panel lies below it.
    frame->setSize(kBaseWidth, sized.BaseHeight());
    overlays_.FitToHeight(sized.BaseHeight());
    frame->invalid();
    ApplyFrameScale(kBaseWidth, sized.BaseHeight());
}

void ZelkSampleEditorViewWin::RefreshSequencerPanel() {
    // The panel pointer is null until the overlays are built and again after they are forgotten,
    // which counts as closed.
    const winui::ChordMemoryPanel* chords = overlays_.ChordMemoryPanelView();
    window_.Sequencer().Refresh(core_, chords != nullptr && chords->isOpen());
}

void ZelkSampleEditorViewWin::RefreshStepViews() { window_.Sequencer().RefreshStepViews(core_); }

void ZelkSampleEditorViewWin::RefreshContentMarks() { window_.Sequencer().RefreshContentMarks(core_); }

void ZelkSampleEditorViewWin::RefreshPlayhead() { window_.Sequencer().RefreshPlayhead(core_); }

void ZelkSampleEditorViewWin::UpdateLaunchProgress() { window_.Sequencer().UpdateLaunchProgress(core_); }

void ZelkSampleEditorViewWin::UpdateIndicatorLeds() { window_.Sequencer().UpdateIndicatorLeds(core_); }

void ZelkSampleEditorViewWin::ShowLaneEditMode(int mode) { window_.Sequencer().ShowLaneEditMode(mode); }

void ZelkSampleEditorViewWin::RefreshMidiLearnOverlay() {
    window_.LearnOverlays().Refresh(core_, core_.Document().useSequencer);
    window_.Top().ShowLearnChip(core_.State().midiLearnMode);
}

void ZelkSampleEditorViewWin::ShowInputLevel(double levelDb, bool inputOn) { window_.ShowInputLevel(levelDb, inputOn); }

void ZelkSampleEditorViewWin::ShowSlotActivity(std::int32_t bits) { window_.ShowSlotActivity(bits); }

void ZelkSampleEditorViewWin::ShowStatusText(const std::string& name, const std::string& value) {
    if (!window_.Built()) return;
    window_.SetStatusTexts(name, value);
    // A new text restarts the time: shown at 10000, it is cleared by the first tick at or after
    // 13000, whatever was there before.
    statusExpiryMs_ = core_.NowMs() + kStatusShownMs;
}

// Called on every timer tick as well as after edits, so the whole content is gathered afresh and
// handed over in one piece. Before the window is built it does nothing.
void ZelkSampleEditorViewWin::RefreshTopBar() {
    if (!window_.Built()) return;
    const DocumentHolder& document = core_.Document();
    TopBarContent content;
    content.presetName = document.samplerDocument.preset_name;
    content.sizeText = core_.PresetSize().Text(document);
    content.sequencerOn = document.useSequencer;
    content.masterKnobValue =
        ValueControlShownValue(document.samplerDocument, core_.SelectedSlotIndex(), ControlTag::kMasterVolume)
            .value_or(0);
    content.anySlotSoloed = AnySlotSoloed(core_);
    window_.Top().Refresh(content);
}

void ZelkSampleEditorViewWin::RefreshUndoButtons(bool canUndo, bool canRedo) {
    window_.Top().RefreshUndoButtons(canUndo, canRedo);
}

void ZelkSampleEditorViewWin::RefreshSoloIndicator(bool anySoloed) { window_.Top().RefreshSoloIndicator(anySoloed); }

void ZelkSampleEditorViewWin::ShowSlotPadsDimmed(bool dimmed) { window_.Slots().DimSlotPads(dimmed); }

void ZelkSampleEditorViewWin::ShowCopySlotMode(bool on) { window_.Sampler().ShowCopySlotWaiting(on); }

void ZelkSampleEditorViewWin::ShowRecordLed(int slot, bool on) { window_.Slots().ShowRecording(slot, on); }

void ZelkSampleEditorViewWin::ShowFollowSlot(bool on) { window_.Top().ShowFollowSlot(on); }

void ZelkSampleEditorViewWin::ShowStepRecord(bool on) { window_.Top().ShowStepRecord(on); }

void ZelkSampleEditorViewWin::ExpireStatusText(double nowMs) {
    // An expiry of 0 means no text is waiting, which spares the window a clear on each tick.
    if (statusExpiryMs_ <= 0.0 || nowMs < statusExpiryMs_) return;
    statusExpiryMs_ = 0.0;
    window_.ClearStatus();
}

// Looks only at the frame's direct children, whose rectangles are in frame coordinates. Hidden
// controls are passed over, so a visible one with the same tag further on is still found.
std::optional<MenuAnchor> ZelkSampleEditorViewWin::AnchorRect(std::int32_t tag) {
    if (frame == nullptr) return std::nullopt;
    for (std::uint32_t i = 0; i < frame->getNbViews(); ++i) {
        const auto* control = dynamic_cast<const VSTGUI::CControl*>(frame->getView(i));
        if (control == nullptr || control->getTag() != tag || !control->isVisible()) continue;
        return AnchorOf(*control);
    }
    return std::nullopt;
}

// Controller lane A and lane B are both drawn in the bar lane.
std::optional<MenuAnchor> ZelkSampleEditorViewWin::LaneRect(int) {
    const VSTGUI::CView* lane = window_.Sequencer().ValueLane();
    if (frame == nullptr || lane == nullptr || !lane->isVisible()) return std::nullopt;
    return AnchorOf(*lane);
}

// The frame is zoomed right away and the host asked for the matching size afterwards. The value is
// taken as it is, so callers run it through ChosenZoom first.
void ZelkSampleEditorViewWin::ApplyZoom(double zoom) {
    WindowZoom& sized = Sized();
    sized.zoom = zoom;
    if (frame != nullptr) frame->setZoom(sized.FrameZoom());
    ApplyFrameScale(kBaseWidth, sized.BaseHeight());
}

void ZelkSampleEditorViewWin::ChooseZoom(double zoom) { ApplyZoom(Sized().ChosenZoom(zoom)); }

void ZelkSampleEditorViewWin::SetUiMaxWidth(std::int32_t width) {
    const std::int32_t w = std::clamp(width, kMinUiMaxWidth, kMaxUiMaxWidth);
    // An unchanged width stops here, before the preferences are written and the window resized.
    if (w == zoom_.uiMaxWidth) return;
    zoom_.uiMaxWidth = w;
    // The preferences are loaded again just before saving, so other settings stored since the
    // window opened are kept.
    Preferences preferences = LoadPreferences();
    preferences.drums_ui_max_width = w;
    SavePreferences(preferences);
    // Shows the clamped width, which may differ from the one entered.
    if (winui::SettingsDialog* settings = overlays_.Menus().Settings()) settings->setUiMaxWidth(w);
    // The present zoom goes through ChosenZoom again, as the new maximum width may no longer allow
    // it.
    ApplyZoom(Sized().ChosenZoom(zoom_.zoom));
}

void ZelkSampleEditorViewWin::OpenAboutBox(const std::string& version) {
    // Null unless the overlays are built; the request is then dropped.
    if (winui::AboutDialog* about = overlays_.Menus().About()) about->show(version);
}

void ZelkSampleEditorViewWin::ShowSettingsColor(std::int32_t colour) {
    if (winui::SettingsDialog* settings = overlays_.Menus().Settings()) settings->setColor(colour);
}

void ZelkSampleEditorViewWin::OpenSettingsDialog(std::int32_t colour, bool useSequencer) {
    winui::SettingsDialog* settings = overlays_.Menus().Settings();
    if (settings == nullptr) return;
    // All values are set before the dialog is shown, so it opens with the current settings and not
    // those of its last use.
    settings->setColor(colour);
    settings->setUiMaxWidth(zoom_.uiMaxWidth);
    settings->setSequencerShown(useSequencer);
    settings->show();
}

}  // namespace zelk::vst3
