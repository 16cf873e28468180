// The six-slot sampler. (Grows with the sampler's own work.)
#pragma once

#include <atomic>
#include <cstdint>

namespace zelk {

class Sampler {
public:
    void SetMaxBlockLength(int frames) { maxBlock_ = frames; }
    int MaxBlockLength() const { return maxBlock_; }
    void Prepare(double sampleRate) { sampleRate_ = sampleRate; }
    void Reset() {}
    void SetChannelTargetMasks(const std::uint16_t* masks) { channelTargetMasks_ = masks; }
    // Where the engine publishes the host's playing state each block.
    std::atomic<std::int32_t>& TransportCell() { return transportPlaying_; }

private:
    int maxBlock_ = 0;
    double sampleRate_ = 44100.0;
    const std::uint16_t* channelTargetMasks_ = nullptr;
    std::atomic<std::int32_t> transportPlaying_{0};
};

}  // namespace zelk
