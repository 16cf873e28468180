// The sample editor's overlay: the selected slot's sample as a waveform
// with its selection markers, zoom and scroll, facts about the sample, and
// PLAY (held), SAVE SELECTION AS..., undo, redo, the history label, GAIN,
// the NAME box (the editor's text field lies over it), four RESAMPLE
// rates, "SAVE RAM in the 80s" and TRIM. It holds display state only;
// every action goes out through one of the callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialogs/overlay_view.h"
#include "ui/dialogs/waveform_dialog_layout.h"

namespace zelk::vst3::winui {

enum WaveformButton : std::int32_t {
    kWaveNoButton = 0,
    kWaveClose = 1,
    kWaveUndo = 2,
    kWaveRedo = 3,
    kWaveSaveSelection = 4,
    kWaveHistory = 5,
    kWaveLowerRate = 6,
    kWaveTrim = 7,
    kWaveFirstRate = 8,  // 8..11: the rates of kResampleRates
};

enum WaveformDrag : std::int32_t {
    kDragNone = 0,
    kDragStart = 1,
    kDragEnd = 2,
    kDragZoom = 3,
    kDragGain = 4,
    kDragVolume = 5,
    kDragPlay = 6,
};

class WaveformDialog : public OverlayView {
public:
    explicit WaveformDialog(const VSTGUI::CRect& size);
    WaveformDialog(const WaveformDialog&) = default;

    void show();
    // A held PLAY is reported as released.
    void hide();
    void setTitle(const std::string& text);
    void setSelection(std::int32_t newLength, std::int32_t start, std::int32_t end);
    void setGain(std::int32_t dB);
    void setSizeBytes(std::uint64_t bytes);
    void setHistoryInfo(bool undo, bool redo, const std::string& text, std::int32_t level);
    void setVolumeDisplay(std::int32_t value, bool shown);
    void setPlayCursor(bool isPlaying, double position);
    void setSamples(std::vector<float> values, std::int32_t rate);

    // (first, count) of the samples in view.
    std::pair<double, double> visibleRange() const;
    double MaxZoom() const;
    WaveformDialogLayout Layout() const { return LayoutWaveformDialog(getViewSize()); }
    // The sample index under x, and the x of a sample index.
    std::int32_t IndexAt(double x) const;
    double XOf(double index) const;

    CBaseObject* newCopy() const override { return new WaveformDialog(*this); }
    void draw(VSTGUI::CDrawContext* context) override;
    void onMouseWheelEvent(VSTGUI::MouseWheelEvent& event) override;
    VSTGUI::CMouseEventResult onMouseDown(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseUp(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseMoved(VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override;
    VSTGUI::CMouseEventResult onMouseCancel() override;

    std::function<void()> onClose;
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    std::function<void()> onClearHistory;
    std::function<void()> onSaveSelection;
    std::function<void(int)> onStartChanged;
    std::function<void(int)> onEndChanged;
    std::function<void(bool)> onPlay;
    std::function<void(int)> onVolumeChanged;
    std::function<void(int)> onGainChanged;
    std::function<void(int)> onResample;
    std::function<void()> onLowerRate;
    std::function<void()> onTrim;
    std::vector<float> samples;
    std::string title;
    std::string historyText;
    std::int32_t historyLevel = 0;
    std::int32_t sampleRate = 0;
    std::int32_t length = 0;
    std::int32_t selectionStart = 0;
    std::int32_t selectionEnd = 0;
    std::int32_t gain = 0;
    std::uint64_t size = 0;
    bool undoAvailable = false;
    bool redoAvailable = false;
    bool playing = false;
    double playPosition = -1.0;
    std::int32_t volume = 71;
    bool volumeShown = false;
    double wheelRemainder = 0;
    double zoom = 1.0;
    double viewCentre = 0;
    double zoomAtDragStart = 1.0;
    double anchorSample = 0;
    double markerGrabOffset = 0;
    VSTGUI::CPoint dragStartPoint;
    std::int32_t valueAtDragStart = 0;
    bool moved = false;
    double lastClickMs = 0;
    // The control of that click (gain or volume): a double click is two
    // clicks on the same one.
    std::int32_t lastClickMode = kDragNone;
    std::int32_t dragMode = kDragNone;
    std::int32_t pressedButton = kWaveNoButton;
    bool pressedInside = true;

private:
    VSTGUI::CRect ButtonRect(const WaveformDialogLayout& l, std::int32_t button) const;
    bool RateDisabled(int i) const;
    std::int32_t ButtonAt(const WaveformDialogLayout& l, const VSTGUI::CPoint& p) const;
    bool PressWave(const WaveformDialogLayout& l, const VSTGUI::CPoint& p, bool doubleClick);
    void Fire(std::int32_t button);
    void ReportMarker(double x);
    bool IsDoubleClick(std::int32_t mode);
    void ResetView();
    void DrawButtons(VSTGUI::CDrawContext* context, const WaveformDialogLayout& l);
    void DrawWave(VSTGUI::CDrawContext* context, const WaveformDialogLayout& l);
    void DrawWaveform(VSTGUI::CDrawContext* context, const VSTGUI::CRect& plot, double first, double count);
    void DrawMarkers(VSTGUI::CDrawContext* context, const WaveformDialogLayout& l);
    void DrawInfo(VSTGUI::CDrawContext* context, const WaveformDialogLayout& l);
    void DrawControls(VSTGUI::CDrawContext* context, const WaveformDialogLayout& l);
};

}  // namespace zelk::vst3::winui
