// What the editor sets for the recorder and reads back from it: the input
// mode, gains and the meter, as single words the audio thread reads each
// render; and the laws that turn levels into gains and samples into takes.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>

namespace zelk {

inline constexpr int kRecordingRate = 32000;
inline constexpr int kMaxRecordingFrames = 960000;  // 30 s at 32 kHz
inline constexpr float kMeterFloorDb = -96.0f;
inline constexpr float kMeterCeilingDb = 12.0f;

enum RecordMode : std::int32_t { kRecordOff = 0, kRecordInput = 1, kRecordOwnOutput = 2 };

// Relaxed atomics: plain aligned words, written by one side, read by the other.
struct RecordSettings {
    std::atomic<std::int32_t> mode{kRecordInput};
    std::atomic<float> inputGain{0.0f};
    std::atomic<float> monitorLevel{0.0f};
    std::atomic<float> meterDb{kMeterFloorDb};
};

// Level 0..100: silence at 0, -48 dB at 1 rising to unity at 50, +12 dB at 100.
inline float InputGainFromLevel(int level) noexcept {
    if (level <= 0) return 0.0f;
    if (level <= 50) return std::pow(10.0f, (static_cast<float>(level) - 1.0f) * 0.04897959f - 2.4f);
    const int l = level > 100 ? 100 : level;
    return std::pow(10.0f, (static_cast<float>(l) - 50.0f) * 0.012f);
}

// 12 bits, nearest with halves away from zero, stored shifted left by 4.
// Without branches on the value (a block of them quantises in lanes): NaN
// gives 0, and the rounding is lround's, as the fraction s - trunc(s) is
// exact in float for |s| < 2^23.
inline std::int16_t QuantizeRecordSample(float x) noexcept {
    float s = x * 2048.0f;
    s = s >= 2047.0f ? 2047.0f : s;
    s = s <= -2048.0f ? -2048.0f : s;
    s = s == s ? s : 0.0f;
    auto q = static_cast<std::int32_t>(s);
    const float fraction = s - static_cast<float>(q);
    q += fraction >= 0.5f ? 1 : 0;
    q -= fraction <= -0.5f ? 1 : 0;
    return static_cast<std::int16_t>(q * 16);
}

// Any mode outside 0..2 counts as recording the input.
constexpr std::int32_t PlainRecordMode(std::int32_t mode) noexcept {
    return (mode < kRecordOff || mode > kRecordOwnOutput) ? kRecordInput : mode;
}

}  // namespace zelk
