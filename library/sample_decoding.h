// Reading a user's WAV file to mono float, and turning it into the slot
// form: at most the length limit, at the slot rate, 12-bit values in a
// 16-bit mono WAV image.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "library/wav_source.h"

namespace zelk {

struct FloatSample {
    std::vector<float> samples;
    double sampleRate = 0.0;

    bool operator==(const FloatSample&) const = default;
};

struct ConvertedSample {
    std::vector<uint8_t> wavBytes;  // EncodeWav16Mono at the target rate
    uint32_t sampleCount = 0;
    bool truncated = false;  // the source was longer than the limit
};

// Channel choice: 0 mixes all channels, 1 the first, 2 the second (the
// first in a one-channel file); any other value the first.
inline constexpr int kMixAllChannels = 0;
inline constexpr int kFirstChannel = 1;
inline constexpr int kSecondChannel = 2;

inline constexpr uint16_t kWavFormatPcm = 1;
inline constexpr uint16_t kWavFormatFloat = 3;
inline constexpr uint16_t kWavFormatExtensible = 0xFFFE;

// Why a file cannot be decoded, in the order the checks run.
enum class WavStatus {
    kOk,
    kNotWav,    // too short, or no RIFF/WAVE header
    kNoData,    // no "data" chunk
    kNoFormat,  // no usable "fmt " chunk, or zero channels
    kZeroRate,
    kUnsupportedLayout,  // not PCM 8/16/24/32 or float 32/64
    kNoFrames,           // not one whole frame of data
    kReadError,          // the file could not be read to the end of its headers
};

// The last "fmt " and "data" chunks of the file, with offsets in 64 bits.
struct WavLayout {
    uint16_t formatCode = 0;  // the sub-format's code for an extensible file
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t bitsPerValue = 0;
    uint64_t dataOffset = 0;
    uint64_t dataSize = 0;  // cut to the bytes present
    uint64_t frameCount = 0;

    bool IsFloat() const { return formatCode == kWavFormatFloat; }
};

// Reads only the chunk headers and the "fmt " chunk.
WavStatus InspectWav(WavSource& source, WavLayout& layout);
WavStatus InspectWav(const uint8_t* bytes, size_t length, WavLayout& layout);

// Value number valueIndex (frame x channels + channel) of the data chunk;
// the caller keeps the index inside the chunk.
float DecodePcmSample(const uint8_t* data, uint64_t valueIndex, int bitsPerValue, bool isFloat);

// One mono value per frame of an inspected file, by the channel choice.
class WavMonoReader {
public:
    WavMonoReader(const uint8_t* bytes, const WavLayout& layout, int channelChoice);
    float operator()(uint64_t frame) const;

private:
    const uint8_t* data_;
    WavLayout layout_;
    int channel_;  // -1 mixes every channel
    float mixScale_;
};

// The mono values of the first frameCount frames of an inspected file,
// read through a small window of the data chunk whatever the file's size.
// Frames are asked for in rising order, at most one frame back (as the
// resampler does). After a failed read every value is 0 and failed() holds.
class WavFrameStream {
public:
    WavFrameStream(WavSource& source, const WavLayout& layout, int channelChoice, uint64_t frameCount);
    float operator()(uint64_t frame);
    bool failed() const { return failed_; }

private:
    bool Fill(uint64_t frame);

    WavSource& source_;
    WavLayout layout_;
    int channel_;
    float mixScale_;
    uint64_t frameBytes_;
    uint64_t frameCount_;
    uint64_t windowFrames_;
    uint64_t first_ = 0;
    uint64_t held_ = 0;
    std::vector<uint8_t> window_;
    bool failed_ = false;
};

// Nothing when the bytes are not a WAV file of a supported layout.
std::optional<FloatSample> DecodeWavToMono(const uint8_t* bytes, size_t length, int channelChoice);

// Decodes only the frames the limit keeps, resamples to targetRate and
// quantises to 12 bits. Nothing when the file cannot be decoded or no
// sample remains.
std::optional<ConvertedSample> LoadAndConvertSample(WavSource& source, int channelChoice, int limitSeconds,
                                                    int32_t targetRate);
std::optional<ConvertedSample> LoadAndConvertSample(const uint8_t* bytes, size_t length, int channelChoice,
                                                    int limitSeconds, int32_t targetRate);

enum class SampleFileStatus { kConverted, kUnreadable, kNotRegularFile, kUndecodable };

struct SampleFileLoad {
    SampleFileStatus status = SampleFileStatus::kUnreadable;
    std::optional<ConvertedSample> sample;  // set for kConverted only
};

// LoadAndConvertSample straight from a regular file (links followed): only
// the headers and the frames the limit keeps are read, so memory stays
// bounded by the limit, not by the file.
SampleFileLoad LoadSampleFile(const std::filesystem::path& path, int channelChoice, int limitSeconds,
                              int32_t targetRate);

// The rate (at least 1) times the seconds, rounded; 0 for negative seconds.
uint64_t RoundedSampleLimit(double rate, int limitSeconds);

}  // namespace zelk
