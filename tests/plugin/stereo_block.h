// One block of stereo main output as a host hands it to the processor: the
// two channels, silent, and the ProcessData that points at them.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace zelk::test {

class StereoBlock {
public:
    static constexpr int kMaxFrames = 480;

    explicit StereoBlock(int frames = 64) {
        bus_.numChannels = 2;
        bus_.channelBuffers32 = channels_;
        data_.numSamples = std::min(frames, kMaxFrames);
        data_.symbolicSampleSize = Steinberg::Vst::kSample32;
        data_.numOutputs = 1;
        data_.outputs = &bus_;
    }
    // The data points into the block itself.
    StereoBlock(const StereoBlock&) = delete;
    StereoBlock& operator=(const StereoBlock&) = delete;

    Steinberg::Vst::ProcessData& Data() noexcept { return data_; }
    // The loudest value of the left channel.
    float LeftPeak() const noexcept {
        float peak = 0.0f;
        for (int i = 0; i < data_.numSamples; ++i) peak = std::max(peak, std::abs(left_[i]));
        return peak;
    }

private:
    std::array<float, kMaxFrames> left_{};
    std::array<float, kMaxFrames> right_{};
    float* channels_[2] = {left_.data(), right_.data()};
    Steinberg::Vst::AudioBusBuffers bus_{};
    Steinberg::Vst::ProcessData data_{};
};

}  // namespace zelk::test
