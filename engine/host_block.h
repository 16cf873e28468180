// One host block in the engine's own terms: frames, the bus pointers, the
// host's notes and parameter points as the host sent them, and its transport.
// The plug-in fills it from the host's processing data; the engine reads it.
#pragma once

#include <cstdint>

namespace zelk {

inline constexpr int kMaxOutputBusses = 6;
inline constexpr int kMaxOutputPointers = 2 * kMaxOutputBusses;

// The process-context state bits the engine reads (VST 3 ProcessContext).
inline constexpr std::uint32_t kContextPlaying = 1u << 1;
inline constexpr std::uint32_t kContextProjectTimeMusicValid = 1u << 9;
inline constexpr std::uint32_t kContextTempoValid = 1u << 10;
inline constexpr std::uint32_t kContextTimeSigValid = 1u << 13;

struct HostTransport {
    std::uint32_t state = 0;
    double tempo = 0.0;
    double projectTimeMusic = 0.0;
    std::int32_t timeSigNumerator = 0;
    std::int32_t timeSigDenominator = 0;
};

// A note on or off, unclamped: the engine clamps the offset to the block.
struct HostNote {
    std::int32_t offset = 0;
    bool on = false;
    std::uint8_t channel = 0;  // 0..15
    std::uint8_t pitch = 0;    // 0..127
    float velocity = 0.0f;
};

// The last point of a slot parameter's or the Scene's queue.
struct HostValueChange {
    std::int32_t id = 0;
    double value = 0.0;
};

// One point of a MIDI controller proxy's queue.
struct HostProxyPoint {
    std::int32_t id = 0;
    std::int32_t offset = 0;
    double value = 0.0;
};

struct HostBlock {
    int frames = 0;
    // Left and right of each output bus; null where a bus has no buffers.
    float* outputs[kMaxOutputPointers] = {};
    int outputCount = 0;
    const float* input = nullptr;              // the first channel of the audio input
    const HostTransport* transport = nullptr;  // null without a process context
    const HostNote* notes = nullptr;
    int noteCount = 0;
    const HostValueChange* valueChanges = nullptr;
    int valueChangeCount = 0;
    const HostProxyPoint* proxyPoints = nullptr;
    int proxyPointCount = 0;
};

}  // namespace zelk
