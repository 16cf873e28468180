// The editor window's size rules: the zoom the user or host chose, the
// host's content scale, and the base size the sequencer flag selects. All
// host sizes are pixels; base sizes are the unzoomed window's units.
#pragma once

#include <cstdint>

#include "pluginterfaces/gui/iplugview.h"

namespace zelk::vst3 {

inline constexpr double kBaseWidth = 1024.0;
inline constexpr double kBaseHeightWithSequencer = 754.0;
inline constexpr double kBaseHeightWithoutSequencer = 335.0;
inline constexpr double kMinZoom = 0.85;
inline constexpr double kMaxZoom = 2.0;
inline constexpr double kDefaultZoom = 1.1;
inline constexpr std::int32_t kMinUiMaxWidth = 1000;
inline constexpr std::int32_t kMaxUiMaxWidth = 2000;

// Nearest integer, halves away from zero.
std::int32_t RoundToPixels(double value);

struct WindowZoom {
    double zoom = kDefaultZoom;
    double contentScale = 1.0;
    std::int32_t uiMaxWidth = kMaxUiMaxWidth;
    bool useSequencer = true;

    // The largest zoom allowed: 2 with the sequencer hidden, else the UI
    // max width over the base width (0.85 .. 2).
    double UiZoom() const;
    double BaseHeight() const;
    double ClampZoom(double z) const;
    // A zoom the user chose: the cap when it is below z, else z raised to
    // the smallest zoom.
    double ChosenZoom(double z) const;
    // The zoom that a host width in pixels stands for.
    double ZoomForWidth(double widthPixels) const;
    double FrameZoom() const { return zoom * contentScale; }

    // (0, 0) to the base size at the frame zoom, in pixels.
    Steinberg::ViewRect ZoomedRect(double baseWidth, double baseHeight) const;
    Steinberg::ViewRect ZoomedRect() const { return ZoomedRect(kBaseWidth, BaseHeight()); }
    // The nearest allowed size for a host's proposal, keeping its top-left corner.
    Steinberg::ViewRect Constrain(const Steinberg::ViewRect& proposal) const;
    // The window size kept in the engine: base units at the zoom.
    double StoredWidth() const { return zoom * kBaseWidth; }
    double StoredHeight() const { return zoom * BaseHeight(); }
};

// The zoom a new editor starts at: the default, or the one a stored window
// width stands for; never above the cap that uiMaxWidth sets.
double InitialZoom(double storedWidth, double storedHeight, std::int32_t uiMaxWidth);

}  // namespace zelk::vst3
