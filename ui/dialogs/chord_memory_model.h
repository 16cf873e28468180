// The chord memory panel as the editor's commands reach it: whether it is
// open, opened with four intervals in a colour, and closed.
#pragma once

#include <array>
#include <cstdint>

namespace zelk::vst3 {

using ChordIntervals = std::array<std::int32_t, 4>;

class ChordMemoryView {
public:
    virtual ~ChordMemoryView() = default;
    virtual bool IsOpen() const = 0;
    // Opens over the "Chord memory" control; colour 0xRRGGBB.
    virtual void Open(const ChordIntervals& intervals, std::int32_t colour) = 0;
    virtual void Hide() = 0;
};

}  // namespace zelk::vst3
