// The steady clock in whole milliseconds, as the widgets and overlays time
// their multi-clicks and fades.
#pragma once

#include <chrono>

namespace zelk::vst3::winui {

inline double SteadyClockMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace zelk::vst3::winui
