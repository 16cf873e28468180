#include "library/sample_decoding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#include "document/little_endian.h"
#include "document/wav16.h"
#include "library/resampling.h"

namespace zelk {
namespace {

constexpr size_t kMinWavBytes = 44;
constexpr uint64_t kFirstChunkOffset = 12;
constexpr uint64_t kChunkHeaderBytes = 8;
constexpr uint64_t kMinFormatBytes = 16;
constexpr uint64_t kMinExtensibleFormatBytes = 40;
constexpr uint64_t kSubFormatOffset = 24;
// Keeps the limit far inside 64 bits whatever rate and seconds are given.
constexpr double kMaxSampleLimit = 4.0e18;

bool IsSupportedLayout(uint16_t formatCode, uint16_t bits) {
    if (formatCode == kWavFormatPcm) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (formatCode == kWavFormatFloat) return bits == 32 || bits == 64;
    return false;
}

void ReadFormatChunk(const uint8_t* body, uint64_t usable, WavLayout& layout) {
    layout.formatCode = GetLe16(body);
    layout.channels = GetLe16(body + 2);
    layout.sampleRate = GetLe32(body + 4);
    layout.bitsPerValue = GetLe16(body + 14);
    if (layout.formatCode == kWavFormatExtensible && usable >= kMinExtensibleFormatBytes) {
        layout.formatCode = GetLe16(body + kSubFormatOffset);
    }
}

}  // namespace

WavStatus InspectWav(const uint8_t* bytes, size_t length, WavLayout& layout) {
    layout = WavLayout{};
    if (bytes == nullptr || length < kMinWavBytes) return WavStatus::kNotWav;
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return WavStatus::kNotWav;
    const uint64_t total = length;
    bool haveData = false;
    // 64-bit offsets: declared sizes near 4 GiB cannot wrap the walk.
    for (uint64_t offset = kFirstChunkOffset; offset <= total && total - offset >= kChunkHeaderBytes;) {
        const uint8_t* header = bytes + offset;
        const uint32_t declared = GetLe32(header + 4);
        const uint64_t bodyStart = offset + kChunkHeaderBytes;
        const uint64_t usable = std::min<uint64_t>(declared, total - bodyStart);
        if (std::memcmp(header, "fmt ", 4) == 0 && usable >= kMinFormatBytes) {
            ReadFormatChunk(bytes + bodyStart, usable, layout);
        } else if (std::memcmp(header, "data", 4) == 0) {
            layout.dataOffset = bodyStart;
            layout.dataSize = usable;
            haveData = true;
        }
        offset = bodyStart + declared + (declared & 1u);
    }
    if (!haveData) return WavStatus::kNoData;
    if (layout.channels == 0) return WavStatus::kNoFormat;
    if (layout.sampleRate == 0) return WavStatus::kZeroRate;
    if (!IsSupportedLayout(layout.formatCode, layout.bitsPerValue)) return WavStatus::kUnsupportedLayout;
    const uint64_t frameBytes = uint64_t{layout.channels} * (layout.bitsPerValue / 8u);
    layout.frameCount = layout.dataSize / frameBytes;
    return layout.frameCount == 0 ? WavStatus::kNoFrames : WavStatus::kOk;
}

float DecodePcmSample(const uint8_t* data, uint64_t valueIndex, int bitsPerValue, bool isFloat) {
    const uint8_t* p = data + valueIndex * static_cast<uint64_t>(bitsPerValue / 8);
    if (isFloat) {
        if (bitsPerValue == 32) return std::bit_cast<float>(GetLe32(p));
        if (bitsPerValue == 64) {
            const uint64_t bits = uint64_t{GetLe32(p)} | (uint64_t{GetLe32(p + 4)} << 32);
            return static_cast<float>(std::bit_cast<double>(bits));
        }
        return 0.0f;
    }
    switch (bitsPerValue) {
        case 8:
            return static_cast<float>(p[0] - 128) * 0.0078125f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(GetLe16(p))) * (1.0f / 32768.0f);
        case 24: {
            // Sign extension by subtraction, not by shifting a negative value.
            int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            if (v >= 0x800000) v -= 0x1000000;
            return static_cast<float>(v) * (1.0f / 8388608.0f);
        }
        case 32:
            return static_cast<float>(static_cast<double>(static_cast<int32_t>(GetLe32(p))) * (1.0 / 2147483648.0));
        default:
            return 0.0f;
    }
}

WavMonoReader::WavMonoReader(const uint8_t* bytes, const WavLayout& layout, int channelChoice)
    : data_(bytes + layout.dataOffset),
      layout_(layout),
      channel_(channelChoice == kMixAllChannels ? -1 : (channelChoice == kSecondChannel && layout.channels >= 2 ? 1 : 0)),
      mixScale_(1.0f / static_cast<float>(layout.channels)) {}

float WavMonoReader::operator()(uint64_t frame) const {
    const uint64_t first = frame * layout_.channels;
    const bool isFloat = layout_.IsFloat();
    if (channel_ >= 0) return DecodePcmSample(data_, first + static_cast<uint64_t>(channel_), layout_.bitsPerValue, isFloat);
    float sum = 0.0f;
    for (uint64_t c = 0; c < layout_.channels; ++c) sum += DecodePcmSample(data_, first + c, layout_.bitsPerValue, isFloat);
    return sum * mixScale_;
}

std::optional<FloatSample> DecodeWavToMono(const uint8_t* bytes, size_t length, int channelChoice) {
    WavLayout layout;
    if (InspectWav(bytes, length, layout) != WavStatus::kOk) return std::nullopt;
    const WavMonoReader reader(bytes, layout, channelChoice);
    FloatSample result;
    result.sampleRate = layout.sampleRate;
    result.samples.resize(static_cast<size_t>(layout.frameCount));
    for (size_t i = 0; i < result.samples.size(); ++i) result.samples[i] = reader(i);
    return result;
}

uint64_t RoundedSampleLimit(double rate, int limitSeconds) {
    const double limit = std::round(std::max(rate, 1.0) * static_cast<double>(limitSeconds));
    if (!(limit > 0.0)) return 0;
    return static_cast<uint64_t>(std::min(limit, kMaxSampleLimit));
}

std::optional<ConvertedSample> LoadAndConvertSample(const uint8_t* bytes, size_t length, int channelChoice,
                                                    int limitSeconds, int32_t targetRate) {
    WavLayout layout;
    if (InspectWav(bytes, length, layout) != WavStatus::kOk) return std::nullopt;
    const double sourceRate = layout.sampleRate;
    const uint64_t sourceLimit = RoundedSampleLimit(sourceRate, limitSeconds);
    const uint64_t kept = std::min(layout.frameCount, sourceLimit);
    // The second cut is known in advance, so nothing past it is computed and
    // only the frames it needs are ever read.
    const uint64_t targetLimit =
        std::min(RoundedSampleLimit(static_cast<double>(targetRate), limitSeconds), kMaxResampledSamples);
    const ResamplePlan plan = PlanResample(kept, sourceRate, static_cast<double>(targetRate));
    const std::vector<float> values = ResampleWith(WavMonoReader(bytes, layout, channelChoice), kept, plan, targetLimit);
    if (values.empty()) return std::nullopt;
    std::vector<int16_t> words(values.size());
    std::transform(values.begin(), values.end(), words.begin(), QuantiseTo12Bit);
    ConvertedSample result;
    result.wavBytes = EncodeWav16Mono(words, targetRate);
    result.sampleCount = static_cast<uint32_t>(words.size());
    result.truncated = layout.frameCount > sourceLimit;
    return result;
}

}  // namespace zelk
