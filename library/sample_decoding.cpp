/*
 * Takes a WAV file from its chunk headers to a 12-bit mono WAV image. InspectWav fills a
 * WavLayout, and both readers rely on its kOk result, since they divide by the channel count or
 * the frame size. MonoValue turns a frame into one value for the in-memory reader and the windowed
 * stream alike. LoadAndConvertSample lets the resampler pull frames through the stream, then
 * quantises and encodes the result; LoadSampleFile does this for an opened file and turns failures
 * into a status.
 */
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

// 12 + 8 + 16 + 8: the RIFF header, a minimal format chunk with its header, and the header of an
// empty data chunk.
constexpr size_t kMinWavBytes = 44;
constexpr uint64_t kFirstChunkOffset = 12;
constexpr uint64_t kChunkHeaderBytes = 8;
constexpr uint64_t kMinFormatBytes = 16;
constexpr uint64_t kMinExtensibleFormatBytes = 40;
constexpr uint64_t kSubFormatOffset = 24;
// The frame reader's window: small against any sample, large against a
// frame; two frames at least, so interpolation always finds its pair.
constexpr uint64_t kWindowBytes = 256 * 1024;
constexpr uint64_t kMinWindowFrames = 2;
// Keeps the limit far inside 64 bits whatever rate and seconds are given.
constexpr double kMaxSampleLimit = 4.0e18;

// Accepts just the widths DecodePcmSample can decode. All are whole bytes, so the division by 8 in
// FrameBytes is exact.
bool IsSupportedLayout(uint16_t formatCode, uint16_t bits) {
    if (formatCode == kWavFormatPcm) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    if (formatCode == kWavFormatFloat) return bits == 32 || bits == 64;
    return false;
}

// The caller guarantees 16 bytes in body. Bytes 8 to 13, the byte rate and block alignment, are
// passed over; the frame size is computed from channels and width instead.
void ReadFormatChunk(const uint8_t* body, uint64_t usable, WavLayout& layout) {
    layout.formatCode = GetLe16(body);
    layout.channels = GetLe16(body + 2);
    layout.sampleRate = GetLe32(body + 4);
    layout.bitsPerValue = GetLe16(body + 14);
    if (layout.formatCode == kWavFormatExtensible && usable >= kMinExtensibleFormatBytes) {
        // The sub-format GUID begins with the ordinary format code. A chunk too short to hold it
        // keeps 0xFFFE, which IsSupportedLayout refuses.
        layout.formatCode = GetLe16(body + kSubFormatOffset);
    }
}

uint64_t FrameBytes(const WavLayout& layout) { return uint64_t{layout.channels} * (layout.bitsPerValue / 8u); }

// -1 mixes every channel.
int ChosenChannel(int channelChoice, const WavLayout& layout) {
    if (channelChoice == kMixAllChannels) return -1;
    return channelChoice == kSecondChannel && layout.channels >= 2 ? 1 : 0;
}

float MonoValue(const uint8_t* frame, const WavLayout& layout, int channel, float mixScale) {
    const bool isFloat = layout.IsFloat();
    if (channel >= 0) return DecodePcmSample(frame, static_cast<uint64_t>(channel), layout.bitsPerValue, isFloat);
    float sum = 0.0f;
    for (uint64_t c = 0; c < layout.channels; ++c) sum += DecodePcmSample(frame, c, layout.bitsPerValue, isFloat);
    // A plain mean: stereo values 0.5 and -0.25 sum to 0.25, and times a mixScale of 0.5 give
    // 0.125.
    return sum * mixScale;
}

}  // namespace

WavStatus InspectWav(WavSource& source, WavLayout& layout) {
    layout = WavLayout{};
    const uint64_t total = source.Size();
    uint8_t header[kFirstChunkOffset];
    if (total < kMinWavBytes) return WavStatus::kNotWav;
    if (!source.Read(0, header, sizeof header)) return WavStatus::kReadError;
    if (std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) return WavStatus::kNotWav;
    bool haveData = false;
    // 64-bit offsets: declared sizes near 4 GiB cannot wrap the walk.
    for (uint64_t offset = kFirstChunkOffset; offset <= total && total - offset >= kChunkHeaderBytes;) {
        if (!source.Read(offset, header, kChunkHeaderBytes)) return WavStatus::kReadError;
        const uint32_t declared = GetLe32(header + 4);
        const uint64_t bodyStart = offset + kChunkHeaderBytes;
        // Cuts an overlong chunk to the bytes present: in a 1000-byte file, a body at 44 that
        // declares 5000 bytes has 956 usable, so a cut-off recording still decodes.
        const uint64_t usable = std::min<uint64_t>(declared, total - bodyStart);
        if (std::memcmp(header, "fmt ", 4) == 0 && usable >= kMinFormatBytes) {
            uint8_t body[kMinExtensibleFormatBytes];
            // May fill as few as 16 of the 40 bytes; ReadFormatChunk looks further only when
            // usable says they are there.
            const size_t wanted = static_cast<size_t>(std::min<uint64_t>(usable, sizeof body));
            if (!source.Read(bodyStart, body, wanted)) return WavStatus::kReadError;
            ReadFormatChunk(body, usable, layout);
        } else if (std::memcmp(header, "data", 4) == 0) {
            layout.dataOffset = bodyStart;
            layout.dataSize = usable;
            haveData = true;
        }
        // Chunks are padded to even length: a body at 20 with 5 bytes puts the next header at 26.
        // The declared size is used, not the usable one, so an overlong chunk moves offset past
        // total and ends the loop.
        offset = bodyStart + declared + (declared & 1u);
    }
    if (!haveData) return WavStatus::kNoData;
    if (layout.channels == 0) return WavStatus::kNoFormat;
    if (layout.sampleRate == 0) return WavStatus::kZeroRate;
    if (!IsSupportedLayout(layout.formatCode, layout.bitsPerValue)) return WavStatus::kUnsupportedLayout;
    // The checks above make the divisor non-zero. A trailing partial frame is dropped: 10 bytes at
    // 4 per frame give 2 frames.
    layout.frameCount = layout.dataSize / FrameBytes(layout);
    return layout.frameCount == 0 ? WavStatus::kNoFrames : WavStatus::kOk;
}

WavStatus InspectWav(const uint8_t* bytes, size_t length, WavLayout& layout) {
    MemoryWavSource source(bytes, length);
    return InspectWav(source, layout);
}

// Integer values are scaled to -1 up to just below 1; float values pass through unscaled and may
// lie outside that range.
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
            // 8-bit WAV values are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255
            // becomes 0.9921875.
            return static_cast<float>(p[0] - 128) * 0.0078125f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(GetLe16(p))) * (1.0f / 32768.0f);
        case 24: {
            // Sign extension by subtraction, not by shifting a negative value.
            int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // For example 0xFFFFFF, 16777215, becomes -1.
            if (v >= 0x800000) v -= 0x1000000;
            return static_cast<float>(v) * (1.0f / 8388608.0f);
        }
        case 32:
            // A double holds all 32 bits exactly, so rounding happens once, in the final cast to
            // float.
            return static_cast<float>(static_cast<double>(static_cast<int32_t>(GetLe32(p))) * (1.0 / 2147483648.0));
        default:
            return 0.0f;
    }
}

// Keeps a pointer into bytes, not a copy, so the buffer must outlive the reader. The layout must
// come from an InspectWav that gave kOk.
WavMonoReader::WavMonoReader(const uint8_t* bytes, const WavLayout& layout, int channelChoice)
    : data_(bytes + layout.dataOffset),
      layout_(layout),
      channel_(ChosenChannel(channelChoice, layout)),
      mixScale_(1.0f / static_cast<float>(layout.channels)) {}

float WavMonoReader::operator()(uint64_t frame) const {
    // There is no bounds check: frame must be below the layout's frameCount.
    return MonoValue(data_ + frame * FrameBytes(layout_), layout_, channel_, mixScale_);
}

// Holds the source by reference, so it must outlive the stream. Nothing is read until the first
// value is asked for.
WavFrameStream::WavFrameStream(WavSource& source, const WavLayout& layout, int channelChoice, uint64_t frameCount)
    : source_(source),
      layout_(layout),
      channel_(ChosenChannel(channelChoice, layout)),
      mixScale_(1.0f / static_cast<float>(layout.channels)),
      frameBytes_(FrameBytes(layout)),
      frameCount_(std::min(frameCount, layout.frameCount)),
      windowFrames_(std::max<uint64_t>(kMinWindowFrames, kWindowBytes / frameBytes_)) {}

float WavFrameStream::operator()(uint64_t frame) {
    if (failed_ || frame >= frameCount_) return 0.0f;
    // The first comparison guards the unsigned subtraction in the second. held_ starts at 0, so
    // the first call always fills the window.
    if ((frame < first_ || frame - first_ >= held_) && !Fill(frame)) return 0.0f;
    return MonoValue(window_.data() + (frame - first_) * frameBytes_, layout_, channel_, mixScale_);
}

// The window starts one frame early, so interpolating across its end does
// not read the same stretch twice.
bool WavFrameStream::Fill(uint64_t frame) {
    // With 4-byte frames the window holds 65536 of them: asking for frame 65536 starts it at
    // 65535, so stepping back one frame needs no new read. The wanted frame sits at index 0 or 1,
    // which is why two frames are the minimum.
    first_ = frame > 0 ? frame - 1 : 0;
    held_ = std::min(windowFrames_, frameCount_ - first_);
    window_.resize(static_cast<size_t>(held_ * frameBytes_));
    if (!source_.Read(layout_.dataOffset + first_ * frameBytes_, window_.data(), window_.size())) {
        // Stays set, so later calls return 0 without touching the source again.
        failed_ = true;
        held_ = 0;
        return false;
    }
    return true;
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
    // Written negated so that a limit that is not a number also gives 0.
    if (!(limit > 0.0)) return 0;
    return static_cast<uint64_t>(std::min(limit, kMaxSampleLimit));
}

std::optional<ConvertedSample> LoadAndConvertSample(WavSource& source, int channelChoice, int limitSeconds,
                                                    int32_t targetRate) {
    WavLayout layout;
    if (InspectWav(source, layout) != WavStatus::kOk) return std::nullopt;
    const double sourceRate = layout.sampleRate;
    const uint64_t sourceLimit = RoundedSampleLimit(sourceRate, limitSeconds);
    // The first cut, in source frames: 2 seconds at 44100 Hz keep at most 88200.
    const uint64_t kept = std::min(layout.frameCount, sourceLimit);
    // The second cut is known in advance, so nothing past it is computed and
    // only the frames it needs are ever read.
    const uint64_t targetLimit =
        std::min(RoundedSampleLimit(static_cast<double>(targetRate), limitSeconds), kMaxResampledSamples);
    // A plan longer than the maximum is not refused here as in ResampleBuffer; targetLimit cuts
    // it. When kept is 0 the plan is an empty copy, and the function returns nothing below.
    const ResamplePlan plan = PlanResample(kept, sourceRate, static_cast<double>(targetRate));
    WavFrameStream stream(source, layout, channelChoice, kept);
    const auto valueAt = [&stream](uint64_t frame) { return stream(frame); };
    const std::vector<float> values = ResampleWith(valueAt, kept, plan, targetLimit);
    // A failed stream has delivered zeros, which would otherwise be encoded as silence. The test
    // must follow the resampling, because that is when the frames are read.
    if (values.empty() || stream.failed()) return std::nullopt;
    std::vector<int16_t> words(values.size());
    std::transform(values.begin(), values.end(), words.begin(), QuantiseTo12Bit);
    ConvertedSample result;
    result.wavBytes = EncodeWav16Mono(words, targetRate);
    // Fits 32 bits, because targetLimit is at most kMaxResampledSamples.
    result.sampleCount = static_cast<uint32_t>(words.size());
    result.truncated = layout.frameCount > sourceLimit;
    return result;
}

std::optional<ConvertedSample> LoadAndConvertSample(const uint8_t* bytes, size_t length, int channelChoice,
                                                    int limitSeconds, int32_t targetRate) {
    MemoryWavSource source(bytes, length);
    return LoadAndConvertSample(source, channelChoice, limitSeconds, targetRate);
}

SampleFileLoad LoadSampleFile(const std::filesystem::path& path, int channelChoice, int limitSeconds,
                              int32_t targetRate) {
    const RegularFile file(path);
    // Must come before the is_open test, which is false for this status too and would report it as
    // unreadable.
    if (file.status() == FileOpenStatus::kNotRegularFile) return {SampleFileStatus::kNotRegularFile, std::nullopt};
    if (!file.is_open()) return {SampleFileStatus::kUnreadable, std::nullopt};
    FileWavSource source(file);
    std::optional<ConvertedSample> sample = LoadAndConvertSample(source, channelChoice, limitSeconds, targetRate);
    // A read error after opening ends here as well, since LoadAndConvertSample returns nothing for
    // that and for an unsupported file alike.
    if (!sample) return {SampleFileStatus::kUndecodable, std::nullopt};
    return {SampleFileStatus::kConverted, std::move(sample)};
}

}  // namespace zelk
