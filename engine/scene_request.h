// Where a requested scene takes effect: the first multiple of the scene-
// launch step count (in sixteenths) after the current sixteenth.
#pragma once

#include <cmath>

namespace zelk {

// 16 / max(resolution, 1) sixteenths, at least 1.
constexpr int SceneLaunchStepCount(int resolution) {
    const int steps = 16 / (resolution < 1 ? 1 : resolution);
    return steps < 1 ? 1 : steps;
}

// In quarter notes, for a song position x in quarter notes.
inline double SceneLaunchBeat(double songPosition, int resolution) {
    const double c = SceneLaunchStepCount(resolution);
    const double s = std::floor(4.0 * songPosition);
    return std::ceil((s + 1.0) / c) * c / 4.0;
}

}  // namespace zelk
