/*
 * Finds launch points on a grid of whole sixteenths, four to the beat.
 */
#include "engine/sequencer/scene_launch.h"

#include <algorithm>
#include <cmath>

#include "engine/sequencer/step_timing.h"

namespace zelk {

std::int32_t SceneLaunchStepCount(std::int32_t resolution) noexcept {
    return std::max<std::int32_t>(16 / std::max<std::int32_t>(resolution, 1), 1);
}

double SceneLaunchBeat(double songPosition, std::int32_t resolution) noexcept {
    const std::int64_t k = SceneLaunchStepCount(resolution);
    std::int64_t sixteenth = static_cast<std::int64_t>(std::floor(songPosition * 4.0)) + 1;
    const std::int64_t r = FloorMod(sixteenth, k);
    // Resolution 4 gives k = 4: position 1.3 starts at sixteenth 6, remainder 2, so 8, beat 2.0.
    if (r != 0) sixteenth += k - r;
    return static_cast<double>(sixteenth) * 0.25;
}

}  // namespace zelk
