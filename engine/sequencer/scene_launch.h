// Where scene launches fall: the launch grid of the scene-launch resolution.
#pragma once

#include <cstdint>

namespace zelk {

// Sixteenths between launch points: 16 / resolution (resolution at least 1), at least 1.
std::int32_t SceneLaunchStepCount(std::int32_t resolution) noexcept;
// The first launch point after the sixteenth holding the song position.
double SceneLaunchBeat(double songPosition, std::int32_t resolution) noexcept;

}  // namespace zelk
