/*
 * Handles the gestures and the view state of a sample editor: buttons, a held play area, gain and
 * volume drags, selection markers and a zoomable wave. onMouseDown stores either a pressedButton
 * or a dragMode, onMouseMoved acts on it, and onMouseUp clears it before firing anything. Edits go
 * out through callbacks and the displayed values change when the setters are called, while zoom
 * and viewCentre are owned here. visibleRange turns these two into the span shown, and IndexAt and
 * XOf convert between pixels and sample positions with it.
 */
#include "ui/dialogs/waveform_dialog.h"

#include <algorithm>
#include <cmath>

#include "ui/dialogs/callback_copy.h"
#include "ui/dialogs/preset_browser_layout.h"
#include "ui/widgets/steady_clock.h"

namespace zelk::vst3::winui {

using namespace VSTGUI;

namespace {

constexpr double kDoubleClickMs = 350.0;
constexpr double kMarkerReach = 22.0;
constexpr double kFlagWidth = 9.0;
constexpr std::int32_t kMaxGain = 12;
constexpr std::int32_t kDefaultVolume = 71;

CRect Grown(CRect r, double d) { return r.extend(d, d); }

// Left and top inside, right and bottom too: a marker at the very end still counts.
bool InSpan(double x, const CRect& r) { return x >= r.left && x <= r.right; }

}  // namespace

WaveformDialog::WaveformDialog(const CRect& viewSize) : OverlayView(viewSize) {}

// Shows the whole sample again. The centre is taken from the selection, so setSelection has to
// store the new bounds before calling this.
void WaveformDialog::ResetView() {
    zoom = 1.0;
    viewCentre = (selectionStart + selectionEnd) / 2.0;
}

void WaveformDialog::show() {
    dragMode = kDragNone;
    ResetView();
    Reveal();
}

// Does not call onClose; callers that close on the user's behalf do so afterwards. open is cleared
// before onPlay, so a handler that calls hide() again returns at once. A held play area gets its
// stop here because no release will be handled once open is false.
void WaveformDialog::hide() {
    if (!open) return;
    open = false;
    if (dragMode == kDragPlay) Call(onPlay, false);
    dragMode = kDragNone;
    pressedButton = kWaveNoButton;
    setVisible(false);
    invalid();
}

void WaveformDialog::setTitle(const std::string& text) {
    if (title == text) return;
    title = text;
    invalid();
}

void WaveformDialog::setSelection(std::int32_t newLength, std::int32_t start, std::int32_t end) {
    if (length == newLength && selectionStart == start && selectionEnd == end) return;
    const bool lengthChanged = length != newLength;
    length = newLength;
    selectionStart = start;
    selectionEnd = end;
    // The view is reset only for a new length. Dragging a marker changes just the bounds, and must
    // not throw away the user's zoom.
    if (lengthChanged) ResetView();
    invalid();
}

void WaveformDialog::setGain(std::int32_t dB) {
    if (gain == dB) return;
    gain = dB;
    invalid();
}

void WaveformDialog::setSizeBytes(std::uint64_t bytes) {
    if (size == bytes) return;
    size = bytes;
    invalid();
}

void WaveformDialog::setHistoryInfo(bool undo, bool redo, const std::string& text, std::int32_t level) {
    if (undoAvailable == undo && redoAvailable == redo && historyText == text && historyLevel == level) return;
    undoAvailable = undo;
    redoAvailable = redo;
    historyText = text;
    historyLevel = level;
    invalid();
}

void WaveformDialog::setVolumeDisplay(std::int32_t value, bool shown) {
    if (volume == value && volumeShown == shown) return;
    volume = value;
    volumeShown = shown;
    invalid();
}

void WaveformDialog::setPlayCursor(bool isPlaying, double position) {
    // Steps under 0.5 are skipped to save repaints. The stored position is left as it was, so
    // small steps add up until they pass the threshold.
    if (playing == isPlaying && std::abs(playPosition - position) < 0.5) return;
    playing = isPlaying;
    playPosition = position;
    invalid();
}

// Resets the view and repaints without comparing the data. It does not touch length, which comes
// from setSelection.
void WaveformDialog::setSamples(std::vector<float> values, std::int32_t rate) {
    samples = std::move(values);
    sampleRate = rate;
    ResetView();
    invalid();
}

// At full zoom 16 samples fill the wave: a length of 48000 allows 3000. A length of 16 or less,
// including 0, gives 1, so the limits passed to clamp stay in order.
double WaveformDialog::MaxZoom() const { return std::max(std::max(length, 1) / 16.0, 1.0); }

// Returns the first visible position and the number shown, kept inside the sample. With length
// 1000, zoom 4 and centre 900 the count is 250, and the first, 775, is pulled back to 750 so that
// the view ends at 1000. An empty sample counts as length 1, which avoids dividing by zero.
std::pair<double, double> WaveformDialog::visibleRange() const {
    const double n = std::max(length, 1);
    const double z = std::clamp(zoom, 1.0, MaxZoom());
    const double count = std::max(n / z, 1.0);
    const double first = std::clamp(std::clamp(viewCentre, 0.0, n) - count / 2.0, 0.0, std::max(n - count, 0.0));
    return {first, count};
}

// A point beside the wave counts as its nearest edge, so a marker dragged past the edge stops at
// the last visible position. The result may equal length, one past the last sample.
std::int32_t WaveformDialog::IndexAt(double x) const {
    const CRect wave = Layout().wave;
    const auto [first, count] = visibleRange();
    const double t = std::clamp((x - wave.left) / std::max(wave.getWidth(), 1.0), 0.0, 1.0);
    const double index = std::round(first + std::max(count, 1.0) * t);
    return static_cast<std::int32_t>(std::clamp(index, 0.0, static_cast<double>(std::max(length, 0))));
}

// The inverse of IndexAt, but without clamping: a position out of view gives an x outside the
// wave, which PressWave relies on to tell whether a marker is visible.
double WaveformDialog::XOf(double index) const {
    const CRect wave = Layout().wave;
    const auto [first, count] = visibleRange();
    return (index - first) / std::max(count, 1.0) * wave.getWidth() + wave.left;
}

// Only rates below the current one can be chosen; an equal rate is disabled too. While sampleRate
// is below 1, no button is disabled.
bool WaveformDialog::RateDisabled(int i) const {
    return sampleRate >= 1 && kResampleRates[static_cast<std::size_t>(i)] >= sampleRate;
}

CRect WaveformDialog::ButtonRect(const WaveformDialogLayout& l, std::int32_t button) const {
    switch (button) {
        case kWaveClose:
            return l.close;
        case kWaveUndo:
            return l.undo;
        case kWaveRedo:
            return l.redo;
        case kWaveSaveSelection:
            return l.saveSelection;
        case kWaveHistory:
            return l.history;
        case kWaveLowerRate:
            return l.lowerRate;
        case kWaveTrim:
            return l.trim;
        default:
            break;
    }
    // Rate buttons are numbered upwards from kWaveFirstRate. A number outside that block gets an
    // empty rectangle.
    const int rate = button - kWaveFirstRate;
    if (rate >= 0 && rate < kRateButtonCount) return l.rates[static_cast<std::size_t>(rate)];
    return {};
}

// The button under the point; -1 for a disabled rate button, which swallows the click.
std::int32_t WaveformDialog::ButtonAt(const WaveformDialogLayout& l, const CPoint& p) const {
    for (const std::int32_t b : {kWaveClose, kWaveUndo, kWaveRedo, kWaveSaveSelection})
        if (ButtonRect(l, b).pointInside(p)) return b;
    // The history area is a button only while historyLevel is not zero. Otherwise the point goes
    // on to the tests below.
    if (historyLevel != 0 && l.history.pointInside(p)) return kWaveHistory;
    for (int i = 0; i < kRateButtonCount; ++i)
        if (l.rates[static_cast<std::size_t>(i)].pointInside(p)) return RateDisabled(i) ? -1 : kWaveFirstRate + i;
    if (l.lowerRate.pointInside(p)) return kWaveLowerRate;
    if (l.trim.pointInside(p)) return kWaveTrim;
    return kWaveNoButton;
}

// The grab offset keeps the marker from jumping: one at x = 105 grabbed at 100 has offset 5 and
// reports 105 until the pointer moves. The marker is redrawn elsewhere only after setSelection
// brings the new bound back.
void WaveformDialog::ReportMarker(double x) {
    const std::int32_t index = IndexAt(x + markerGrabOffset);
    if (dragMode == kDragStart) Call(onStartChanged, static_cast<int>(index));
    if (dragMode == kDragEnd) Call(onEndChanged, static_cast<int>(index));
}

bool WaveformDialog::PressWave(const WaveformDialogLayout& l, const CPoint& p, bool doubleClick) {
    const CRect& wave = l.wave;
    if (!wave.pointInside(p)) return false;
    // Markers can be grabbed only in the strip along the top, so the rest of the wave stays free
    // for zooming.
    if (p.y < wave.top + kMarkerStripHeight && length >= 1) {
        const double startX = XOf(selectionStart);
        const double endX = XOf(selectionEnd);
        const bool startInView = InSpan(startX, wave);
        const bool endInView = InSpan(endX, wave);
        std::int32_t mode = kDragNone;
        double offset = 0;
        // The end marker is tested first and wins when both are within reach. A marker out of view
        // is grabbed near an edge instead, the end at the right and the start at the left. Its
        // offset stays 0, so the ReportMarker call below brings it under the pointer.
        if (endInView && std::abs(endX - p.x) <= kMarkerReach) {
            mode = kDragEnd;
            offset = endX - p.x;
        } else if (startInView && std::abs(startX - p.x) <= kMarkerReach) {
            mode = kDragStart;
            offset = startX - p.x;
        } else if (!endInView && std::abs(wave.right - kFlagWidth - p.x) <= kMarkerReach) {
            mode = kDragEnd;
        } else if (!startInView && std::abs(wave.left + kFlagWidth - p.x) <= kMarkerReach) {
            mode = kDragStart;
        }
        // Takes the other marker when the grabbed one has no room. With length 1000 and start 999,
        // the end cannot move and still lie above the start, so the start is dragged.
        if (mode == kDragEnd && selectionStart >= length - 1)
            mode = kDragStart;
        else if (mode == kDragStart && selectionEnd < 2)
            mode = kDragEnd;
        if (mode != kDragNone) {
            dragMode = mode;
            markerGrabOffset = offset;
            ReportMarker(p.x);
            invalid();
            return true;
        }
    }
    if (doubleClick) {
        zoom = 1.0;
        viewCentre = std::max(length / 2.0, 0.0);
        invalid();
        return true;
    }
    dragMode = kDragZoom;
    zoomAtDragStart = zoom;
    dragStartPoint = p;
    const auto [first, count] = visibleRange();
    // Remembers the sample position under the pointer, which the zoom drag keeps under it on later
    // moves.
    anchorSample = first + (p.x - wave.left) / std::max(wave.getWidth(), 1.0) * count;
    return true;
}

CMouseEventResult WaveformDialog::onMouseDown(CPoint& where, const CButtonState& buttons) {
    if (!open) return kMouseEventNotHandled;
    if (!(buttons & kLButton)) return kMouseEventHandled;
    const WaveformDialogLayout l = Layout();
    // A press outside the panel closes the dialog. It is hidden before onClose runs, and no move
    // or release is wanted for this press.
    if (!l.panel.pointInside(where)) {
        hide();
        Call(onClose);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    const std::int32_t button = ButtonAt(l, where);
    // A disabled rate button takes the press and does nothing, so the areas tested below do not
    // get it.
    if (button < 0) return kMouseEventHandled;
    if (button != kWaveNoButton) {
        pressedButton = button;
        pressedInside = true;
        invalid();
        return kMouseEventHandled;
    }
    if (l.play.pointInside(where)) {
        dragMode = kDragPlay;
        Call(onPlay, true);
        return kMouseEventHandled;
    }
    // The target is 6 larger on each side than the control drawn, to make it easier to hit; the
    // wheel handler uses the same margin.
    if (volumeShown && Grown(l.volume, 6).pointInside(where)) {
        dragMode = kDragVolume;
        valueAtDragStart = volume;
        // moved stays false until a drag has covered a whole step. onMouseUp uses it to tell a
        // click from a drag.
        moved = false;
        dragStartPoint = where;
        return kMouseEventHandled;
    }
    if (l.gainBox.pointInside(where)) {
        dragMode = kDragGain;
        valueAtDragStart = gain;
        moved = false;
        dragStartPoint = where;
        return kMouseEventHandled;
    }
    PressWave(l, where, buttons.isDoubleClick());
    return kMouseEventHandled;
}

CMouseEventResult WaveformDialog::onMouseMoved(CPoint& where, const CButtonState& buttons) {
    if (!open || !(buttons & kLButton)) return kMouseEventNotHandled;
    const WaveformDialogLayout l = Layout();
    if (pressedButton != kWaveNoButton) {
        const bool inside = ButtonRect(l, pressedButton).pointInside(where);
        if (inside != pressedInside) {
            pressedInside = inside;
            invalid();
        }
        return kMouseEventHandled;
    }
    switch (dragMode) {
        case kDragStart:
        case kDragEnd:
            ReportMarker(where.x);
            break;
        case kDragZoom: {
            const double dy = where.y - dragStartPoint.y;
            const double sign = dy >= 0 ? 1.0 : -1.0;
            // The first 10 pixels do nothing; after that each 64 double the zoom downwards or
            // halve it upwards, so 74 pixels down turn 1 into 2. Working from zoomAtDragStart
            // makes the result depend on the pointer's position, not on the number of moves.
            zoom = std::clamp(zoomAtDragStart * std::pow(2.0, sign * std::max(std::abs(dy) - 10.0, 0.0) / 64.0), 1.0,
                              MaxZoom());
            const double n = std::max(length, 1);
            const double count = std::max(n / zoom, 1.0);
            const double t = (where.x - l.wave.left) / std::max(l.wave.getWidth(), 1.0);
            // Puts the anchor back under the pointer, so sideways movement pans. With length 1000,
            // zoom 2, anchor 600 and t = 0.6, the first position is 600 - 300 = 300 and the centre
            // 550.
            const double first = std::clamp(anchorSample - t * count, 0.0, std::max(n - count, 0.0));
            viewCentre = first + count / 2.0;
            invalid();
            break;
        }
        case kDragGain: {
            // One dB for 10 pixels, upwards being louder, limited to -12..12. The value is
            // reported during the drag, each time it differs from gain.
            const double steps = std::round((where.y - dragStartPoint.y) * -0.1);
            const std::int32_t value =
                std::clamp(valueAtDragStart + static_cast<std::int32_t>(steps), -kMaxGain, kMaxGain);
            if (steps != 0) moved = true;
            if (value != gain) Call(onGainChanged, static_cast<int>(value));
            break;
        }
        case kDragVolume: {
            // Both directions count: 30 pixels to the right add 20 and 24 upwards add 10, so doing
            // both adds 30.
            const double steps =
                std::round((where.x - dragStartPoint.x) * 2.0 / 3.0 - (where.y - dragStartPoint.y) * 5.0 / 12.0);
            if (steps != 0) {
                moved = true;
                const std::int32_t value = std::clamp(valueAtDragStart + static_cast<std::int32_t>(steps), 0, 100);
                if (value != volume) Call(onVolumeChanged, static_cast<int>(value));
            }
            break;
        }
        default:
            break;
    }
    return kMouseEventHandled;
}

// Counts clicks at release, for presses that did not move. Two on the same control 300 ms apart
// make a pair; 350 ms or more do not, nor does one on gain followed by one on volume. Zeroing the
// time after a pair makes a third click start a new one.
bool WaveformDialog::IsDoubleClick(std::int32_t mode) {
    const double now = SteadyClockMs();
    if (mode == lastClickMode && now - lastClickMs < kDoubleClickMs) {
        lastClickMs = 0;
        return true;
    }
    lastClickMs = now;
    lastClickMode = mode;
    return false;
}

CMouseEventResult WaveformDialog::onMouseUp(CPoint& where, const CButtonState&) {
    if (!open) return kMouseEventNotHandled;
    // Copied and cleared before any callback. Otherwise a handler that calls hide() during onPlay
    // would find kDragPlay still set and send a second stop.
    const std::int32_t mode = dragMode;
    const std::int32_t button = pressedButton;
    dragMode = kDragNone;
    pressedButton = kWaveNoButton;
    pressedInside = true;
    if (button != kWaveNoButton) {
        invalid();
        const WaveformDialogLayout l = Layout();
        // Fires only when the release is on the button that was pressed, so sliding off it cancels
        // the click.
        if (l.panel.pointInside(where) && ButtonRect(l, button).pointInside(where)) Fire(button);
        return kMouseEventHandled;
    }
    if (mode == kDragPlay) {
        Call(onPlay, false);
    } else if (mode == kDragGain && !moved) {
        // A double click restores the default, 0 dB here and kDefaultVolume below, and is reported
        // only if the value differs.
        if (IsDoubleClick(mode) && gain != 0) Call(onGainChanged, 0);
    } else if (mode == kDragVolume && !moved) {
        if (IsDoubleClick(mode) && volume != kDefaultVolume) Call(onVolumeChanged, static_cast<int>(kDefaultVolume));
    } else {
        invalid();
    }
    return kMouseEventHandled;
}

// The pointer went away mid-gesture: the gesture ends as a release would,
// so a held PLAY stops sounding.
CMouseEventResult WaveformDialog::onMouseCancel() {
    // Unlike a release, this drops a pressed button without firing it.
    const bool playHeld = dragMode == kDragPlay;
    dragMode = kDragNone;
    pressedButton = kWaveNoButton;
    pressedInside = true;
    if (playHeld) Call(onPlay, false);
    invalid();
    return kMouseEventHandled;
}

void WaveformDialog::Fire(std::int32_t button) {
    switch (button) {
        case kWaveClose:
            hide();
            Call(onClose);
            break;
        case kWaveUndo:
            Call(onUndo);
            break;
        case kWaveRedo:
            Call(onRedo);
            break;
        case kWaveSaveSelection:
            Call(onSaveSelection);
            break;
        case kWaveHistory:
            Call(onClearHistory);
            break;
        case kWaveLowerRate:
            Call(onLowerRate);
            break;
        case kWaveTrim:
            Call(onTrim);
            break;
        default: {
            const int rate = button - kWaveFirstRate;
            // Sends the rate itself, not the button's index.
            if (rate >= 0 && rate < kRateButtonCount) Call(onResample, kResampleRates[static_cast<std::size_t>(rate)]);
        }
    }
}

void WaveformDialog::onMouseWheelEvent(MouseWheelEvent& event) {
    if (!open) return;
    // Consumed before the other tests, so the wheel does not reach the views behind while the
    // dialog is open.
    event.consumed = true;
    if (event.deltaY == 0) return;
    double delta = event.deltaY;
    if (event.flags & MouseWheelEvent::PreciseDeltas) delta /= 3.0;
    const WaveformDialogLayout l = Layout();
    const CPoint& p = event.mousePosition;
    if (volumeShown && Grown(l.volume, 6).pointInside(p)) {
        const bool shift = event.modifiers.has(ModifierKey::Shift);
        // A delta of 48 covers the whole range, or 144 with Shift. The fraction is carried over so
        // that slow scrolling is not lost: with Shift, a delta of 1 gives 0.69 and no change, and
        // the next makes 1.39, so the volume moves by 1 and 0.39 remains.
        const double step = delta * (shift ? 100.0 / 144.0 : 100.0 / 48.0) + wheelRemainder;
        const double whole = std::trunc(step);
        wheelRemainder = step - whole;
        const std::int32_t value = std::clamp(volume + static_cast<std::int32_t>(whole), 0, 100);
        if (value != volume) Call(onVolumeChanged, static_cast<int>(value));
        return;
    }
    if (!l.wave.pointInside(p)) return;
    const double newZoom = std::clamp(zoom * std::pow(2.0, delta / 6.0), 1.0, MaxZoom());
    // At either zoom limit the clamped value does not change, so there is nothing to repaint.
    if (std::abs(newZoom - zoom) < 1e-4) return;
    // Has to be read before zoom changes, since it gives the old span.
    const auto [first, count] = visibleRange();
    const double n = std::max(length, 1);
    const double newCount = std::max(n / newZoom, 1.0);
    const double t = (p.x - l.wave.left) / std::max(l.wave.getWidth(), 1.0);
    // Keeps the position under the pointer in place. With length 1000, zoom going from 1 to 2 and
    // t = 0.25, position 250 stays there: the new first is 250 - 125 = 125 and the centre 375.
    // Near the ends the clamp wins and the position shifts.
    const double newFirst = std::clamp(first + t * count - t * newCount, 0.0, std::max(n - newCount, 0.0));
    zoom = newZoom;
    viewCentre = newFirst + newCount / 2.0;
    invalid();
}

}  // namespace zelk::vst3::winui
