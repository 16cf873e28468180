// What the two sequencer lane views share: sixteen step columns, the cell
// under the mouse, the background grid with the play column and the length
// marker, and the clock their multi-click detection reads.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/vstgui/cdrawcontext.h"
#include "sdk/vstgui/cgeometry.h"

namespace zelk::vst3::winui {

inline constexpr int kLaneCells = 16;

// How many of a page's sixteen cells lie inside a lane of that length.
std::int32_t ActiveStepsOnPage(std::int32_t length, std::int32_t page);

// The column under x, truncated toward zero (so it may be negative or past
// 15); nothing when the columns have no width.
struct LaneColumn {
    bool valid = false;
    int index = 0;
};
LaneColumn LaneColumnAt(const VSTGUI::CRect& rect, double x);
// The column under x clamped to 0..15; 0 when the columns have no width.
int ClampedLaneColumn(const VSTGUI::CRect& rect, double x);

// Background, play column, separators (faint past n), frame and the length
// marker after the last active cell.
void DrawLaneGrid(VSTGUI::CDrawContext* context, const VSTGUI::CRect& rect, std::int32_t activeSteps,
                  std::int32_t playStep);

// A clock in milliseconds; the steady clock when empty.
using LaneClock = std::function<double()>;

}  // namespace zelk::vst3::winui
