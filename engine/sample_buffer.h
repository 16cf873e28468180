// The heap objects that cross between the editor and the audio thread by
// Mailbox: a slot's sample, an audition command and a finished recording.
#pragma once

#include <cstdint>
#include <vector>

namespace zelk {

struct SampleBuffer {
    std::vector<float> samples;
    double sampleRate = 0.0;
};

struct AuditionCommand {
    std::uint8_t on = 0;
    std::int32_t slot = 0;
    std::int32_t startFrame = 0;
    std::int32_t endFrame = 0;
    std::int32_t gainDb = 0;
};

// 16-bit samples at 32 kHz.
struct RecordedTake {
    std::int32_t slot = 0;
    std::vector<std::int16_t> samples;
};

}  // namespace zelk
