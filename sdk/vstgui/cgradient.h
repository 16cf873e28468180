// Colour gradients: colour stops at offsets 0..1.
#pragma once

#include <map>

#include "sdk/vstgui/cbaseobject.h"
#include "sdk/vstgui/ccolor.h"

namespace VSTGUI {

// Holds a gradient's colour stops in a multimap, which keeps them sorted by offset whatever order
// they are added in and allows several at one offset.
class CGradient : public CBaseObject {
public:
    using ColorStopMap = std::multimap<double, CColor>;

    static CGradient* create(const ColorStopMap& stops) { return new CGradient(stops); }
    static CGradient* create(double color1Start, double color2Start, const CColor& color1, const CColor& color2) {
        return new CGradient({{color1Start, color1}, {color2Start, color2}});
    }

    // The offset is not checked or clamped. A stop at an offset already present goes after the
    // earlier ones.
    void addColorStop(double start, const CColor& color) { stops.emplace(start, color); }
    const ColorStopMap& getColorStops() const { return stops; }

private:
    explicit CGradient(ColorStopMap s) : stops(std::move(s)) {}
    ColorStopMap stops;
};

}  // namespace VSTGUI
