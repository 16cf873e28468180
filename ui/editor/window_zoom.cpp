/*
 * Derives the window's width and height from a single zoom factor, so the proportions stay fixed
 * for each state of the sequencer flag. Zoom limits apply without the content scale: it is divided
 * out of pixel widths coming in and multiplied into sizes going out.
 */
#include "ui/editor/window_zoom.h"

#include <algorithm>
#include <cmath>

namespace zelk::vst3 {

std::int32_t RoundToPixels(double value) { return static_cast<std::int32_t>(std::lround(value)); }

double WindowZoom::UiZoom() const {
    if (!useSequencer) return kMaxZoom;
    // A max width of 1000 gives 1000 / 1024, about 0.977. The lower clamp keeps the cap from
    // falling under kMinZoom, which ClampZoom needs for ordered bounds.
    return std::clamp(static_cast<double>(uiMaxWidth) / kBaseWidth, kMinZoom, kMaxZoom);
}

double WindowZoom::BaseHeight() const { return useSequencer ? kBaseHeightWithSequencer : kBaseHeightWithoutSequencer; }

double WindowZoom::ClampZoom(double z) const {
    // A size that is no number gives the smallest window rather than none.
    if (std::isnan(z)) return kMinZoom;
    return std::clamp(z, kMinZoom, UiZoom());
}

double WindowZoom::ChosenZoom(double z) const {
    const double cap = UiZoom();
    return cap < z ? cap : std::max(z, kMinZoom);
}

// At content scale 2, a width of 2048 pixels stands for zoom 1.0.
double WindowZoom::ZoomForWidth(double widthPixels) const { return ClampZoom(widthPixels / contentScale / kBaseWidth); }

Steinberg::ViewRect WindowZoom::ZoomedRect(double baseWidth, double baseHeight) const {
    return Steinberg::ViewRect(0, 0, RoundToPixels(FrameZoom() * baseWidth), RoundToPixels(FrameZoom() * baseHeight));
}

Steinberg::ViewRect WindowZoom::Constrain(const Steinberg::ViewRect& proposal) const {
    // Only the proposed width counts; the height is replaced by the one that matches it. At
    // content scale 1, a proposal 1024 wide gives 1024 x 754 with the sequencer, whatever its
    // height. A negative width ends at the smallest zoom.
    const double z = ZoomForWidth(static_cast<double>(proposal.right) - proposal.left);
    Steinberg::ViewRect r = proposal;
    r.right = r.left + RoundToPixels(contentScale * z * kBaseWidth);
    r.bottom = r.top + RoundToPixels(BaseHeight() * z * contentScale);
    return r;
}

double InitialZoom(double storedWidth, double storedHeight, std::int32_t uiMaxWidth) {
    WindowZoom window;
    window.uiMaxWidth = uiMaxWidth;
    double z = kDefaultZoom;
    // The stored height only tells whether a size was stored at all; the zoom comes from the
    // width.
    if (storedWidth > 0.0 && storedHeight > 0.0) z = window.ClampZoom(storedWidth / kBaseWidth);
    // The default needs the cap too: with a max width of 1000, 1.1 comes down to about 0.977.
    return window.ClampZoom(z);
}

}  // namespace zelk::vst3
