/*
 * Follows WAV bytes from the chunk walk to the converted sample. InspectWav reports why a file is
 * refused, DecodeWavToMono turns its frames into mono floats, and LoadAndConvertSample cuts,
 * resamples and quantises them into a new 16-bit WAV. WavBuilder makes the input files in memory,
 * including ones whose declared sizes are false. The conversion tests read results back with
 * ParseWavBytes or compare them with a reference assembled from the separate steps.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "document/wav16.h"
#include "library/resampling.h"
#include "library/sample_decoding.h"
#include "tests/library/wav_builder.h"

namespace zelk {
namespace {

using test::Pcm16Bytes;
using test::WavBuilder;
using Bytes = std::vector<uint8_t>;

std::optional<FloatSample> Decode(const Bytes& bytes, int choice = kMixAllChannels) {
    return DecodeWavToMono(bytes.data(), bytes.size(), choice);
}

// The layout is dropped because the refusal tests compare the status alone.
WavStatus Inspect(const Bytes& bytes) {
    WavLayout layout;
    return InspectWav(bytes.data(), bytes.size(), layout);
}

// When sub is given the builder writes the extensible form and ignores code, so callers may pass 0
// for it.
Bytes MonoWav(uint16_t code, uint16_t bits, const Bytes& data, std::optional<uint16_t> sub = std::nullopt) {
    return WavBuilder().Format(code, 1, 44100, bits, sub).Chunk("data", data).Bytes();
}

// Integers are divided by 2^(bits - 1), which is exact in binary, so the floats can be compared
// for equality. Eight-bit data is unsigned around 128: 0xFF gives 127 / 128 = 0.9921875. The
// largest 32-bit value has more digits than a float holds and rounds to 1.0.
TEST(SampleDecoding, ScaleFactorsOfEveryLayout) {
    Bytes f32;
    for (float v : {1.5f, -0.25f}) WavBuilder::Put32(f32, std::bit_cast<uint32_t>(v));
    Bytes f64;
    for (double v : {0.125, -3.0}) {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        // A double goes in as two 32-bit halves, the low half first, to match the little-endian
        // order of the file.
        WavBuilder::Put32(f64, static_cast<uint32_t>(bits));
        WavBuilder::Put32(f64, static_cast<uint32_t>(bits >> 32));
    }
    Bytes i24;
    // 0xFFFFFF is -1 in 24 bits. It comes out as -1 / 8388608 only if the sign bit is extended;
    // read as unsigned it would land near +2.
    for (uint32_t v : {0x800000u, 0x7FFFFFu, 0x000001u, 0xFFFFFFu}) WavBuilder::Put24(i24, v);
    Bytes i32;
    for (uint32_t v : {0x80000000u, 0x40000000u, 0x7FFFFFFFu}) WavBuilder::Put32(i32, v);
    struct Case {
        uint16_t code;
        uint16_t bits;
        Bytes data;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {kWavFormatPcm, 8, {0x80, 0x00, 0xFF}, {0.0f, -1.0f, 0.9921875f}},
        {kWavFormatPcm, 16, Pcm16Bytes({-32768, 32767, 1}), {-1.0f, 32767.0f / 32768.0f, 1.0f / 32768.0f}},
        {kWavFormatPcm, 24, i24, {-1.0f, 8388607.0f / 8388608.0f, 1.0f / 8388608.0f, -1.0f / 8388608.0f}},
        {kWavFormatPcm, 32, i32, {-1.0f, 0.5f, static_cast<float>(2147483647.0 / 2147483648.0)}},
        {kWavFormatFloat, 32, f32, {1.5f, -0.25f}},  // not clamped
        {kWavFormatFloat, 64, f64, {0.125f, -3.0f}},
    };
    for (const Case& c : cases) {
        const std::optional<FloatSample> s = Decode(MonoWav(c.code, c.bits, c.data));
        ASSERT_TRUE(s) << c.bits;
        EXPECT_EQ(s->samples, c.expected) << c.code << "/" << c.bits;
        EXPECT_EQ(s->sampleRate, 44100.0);
    }
}

TEST(SampleDecoding, ExtensibleFormatsUseTheirSubFormat) {
    Bytes f32;
    WavBuilder::Put32(f32, std::bit_cast<uint32_t>(0.75f));
    const std::optional<FloatSample> asFloat = Decode(MonoWav(0, 32, f32, kWavFormatFloat));
    ASSERT_TRUE(asFloat);
    EXPECT_EQ(asFloat->samples, std::vector<float>{0.75f});
    Bytes i24;
    // 0x400000 is 4194304, half of the 24-bit full scale of 8388608, hence 0.5.
    WavBuilder::Put24(i24, 0x400000);
    const std::optional<FloatSample> asPcm = Decode(MonoWav(0, 24, i24, kWavFormatPcm));
    ASSERT_TRUE(asPcm);
    EXPECT_EQ(asPcm->samples, std::vector<float>{0.5f});
}

// The stereo frames are (0.5, -0.25) and (0, 0.25), so both mix to 0.125 while the single channels
// stay distinguishable. A choice that names no channel of the file, such as 7 or -1, or the second
// channel of a mono file, falls back to the first.
TEST(SampleDecoding, ChannelChoice) {
    const Bytes stereo =
        WavBuilder().Format(1, 2, 48000, 16).Chunk("data", Pcm16Bytes({16384, -8192, 0, 8192})).Bytes();
    const Bytes mono = WavBuilder().Format(1, 1, 48000, 16).Chunk("data", Pcm16Bytes({16384, -8192})).Bytes();
    const Bytes three = WavBuilder().Format(1, 3, 48000, 16).Chunk("data", Pcm16Bytes({3276, 3276, 3276})).Bytes();
    struct Case {
        const Bytes* file;
        int choice;
        std::vector<float> expected;
    };
    // The mix is expected as a sum times a float reciprocal. Dividing the sum by 3 can differ in
    // the last bit, which the exact comparison would catch.
    const float third = 1.0f / 3.0f;
    const float v = 3276.0f / 32768.0f;
    const Case cases[] = {
        {&stereo, kMixAllChannels, {0.125f, 0.125f}},
        {&stereo, kFirstChannel, {0.5f, 0.0f}},
        {&stereo, kSecondChannel, {-0.25f, 0.25f}},
        {&stereo, 7, {0.5f, 0.0f}},
        {&stereo, -1, {0.5f, 0.0f}},
        {&mono, kSecondChannel, {0.5f, -0.25f}},
        {&mono, kMixAllChannels, {0.5f, -0.25f}},
        {&three, kMixAllChannels, {(v + v + v) * third}},
    };
    for (const Case& c : cases) {
        const std::optional<FloatSample> s = Decode(*c.file, c.choice);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->samples, c.expected) << c.choice;
    }
}

TEST(SampleDecoding, ChunkWalk) {
    // An odd LIST chunk with its pad byte before "data".
    const Bytes withList =
        WavBuilder().Format(1, 1, 8000, 16).Chunk("LIST", {1, 2, 3}).Chunk("data", Pcm16Bytes({8192})).Bytes();
    // The three-byte body is followed by one pad byte. A walk that did not skip it would read the
    // next chunk id one byte early and miss "data".
    ASSERT_TRUE(Decode(withList));
    EXPECT_EQ(Decode(withList)->samples, std::vector<float>{0.25f});

    // "data" declared longer than the file: the whole frames present.
    Bytes longData = WavBuilder().Format(1, 2, 8000, 16).Chunk("data", Pcm16Bytes({1, 2, 3, 4, 5}), 1000).Bytes();
    ASSERT_TRUE(Decode(longData));
    // Five 16-bit values are 10 bytes and a stereo frame takes 4, so two frames fit and the last
    // value is dropped.
    EXPECT_EQ(Decode(longData)->samples.size(), 2u);

    // The last "fmt " and "data" chunks win; a short "fmt " is skipped.
    const Bytes repeated = WavBuilder()
                               .Format(1, 2, 8000, 8)
                               .Chunk("data", {0, 0, 0, 0})
                               .Format(1, 1, 22050, 16)
                               .Chunk("fmt ", {3, 0, 1, 0})
                               .Chunk("data", Pcm16Bytes({-16384}))
                               .Bytes();
    const std::optional<FloatSample> last = Decode(repeated);
    ASSERT_TRUE(last);
    // -16384 / 32768 is -0.5, which needs the second "data" read with the second format. Had the
    // four-byte "fmt " counted, its leading 3 would have switched the format code to float.
    EXPECT_EQ(last->samples, std::vector<float>{-0.5f});
    EXPECT_EQ(last->sampleRate, 22050.0);

    // A chunk declared near 4 GiB ends the walk without wrapping around.
    const Bytes huge =
        WavBuilder().Format(1, 1, 8000, 16).Chunk("data", Pcm16Bytes({4, 5})).Chunk("junk", {}, 0xFFFFFFFF).Bytes();
    // 0xFFFFFFFF is also odd, so rounding it up to even in 32 bits would give 0. The "data" chunk
    // found before it must still be used.
    ASSERT_TRUE(Decode(huge));
    EXPECT_EQ(Decode(huge)->samples.size(), 2u);
    const Bytes hugeData = WavBuilder().Format(1, 1, 8000, 16).Chunk("data", Pcm16Bytes({4, 5, 6}), 0xFFFFFFFF).Bytes();
    ASSERT_TRUE(Decode(hugeData));
    // The declared size is cut to the 6 bytes present, which are three mono frames.
    EXPECT_EQ(Decode(hugeData)->samples.size(), 3u);
}

// Every refusal has to show in three places: the status from InspectWav, an empty result from
// DecodeWavToMono and an empty result from LoadAndConvertSample.
TEST(SampleDecoding, RefusedFiles) {
    // This file is 52 bytes: 44 before the values, then 8 of data. Cut to 43 bytes it is no WAV at
    // all; cut to 45 it has a valid format but half a frame.
    const Bytes good = WavBuilder().Format(1, 1, 8000, 16).Chunk("data", Pcm16Bytes({1, 2, 3, 4})).Bytes();
    Bytes notRiff = good;
    notRiff[0] = 'X';
    Bytes notWave = good;
    notWave[11] = 'X';
    struct Case {
        const char* what;
        Bytes bytes;
        WavStatus status;
    };
    // The bodies of 30 and 40 bytes keep the files without "data" or "fmt " longer than 44 bytes,
    // so the missing chunk decides and not the length. In the partial frame case 5 bytes fall
    // short of a 6-byte frame, and the chunk behind them must not supply the rest.
    const Case cases[] = {
        {"43 bytes", Bytes(good.begin(), good.begin() + 43), WavStatus::kNotWav},
        {"no RIFF", notRiff, WavStatus::kNotWav},
        {"no WAVE", notWave, WavStatus::kNotWav},
        {"no data", WavBuilder().Format(1, 1, 8000, 16).Chunk("junk", Bytes(30, 0)).Bytes(), WavStatus::kNoData},
        {"no fmt", WavBuilder().Chunk("data", Bytes(40, 0)).Bytes(), WavStatus::kNoFormat},
        {"zero channels", WavBuilder().Format(1, 0, 8000, 16).Chunk("data", Bytes(8, 0)).Bytes(), WavStatus::kNoFormat},
        {"zero rate", WavBuilder().Format(1, 1, 0, 16).Chunk("data", Bytes(8, 0)).Bytes(), WavStatus::kZeroRate},
        {"float 16", WavBuilder().Format(3, 1, 8000, 16).Chunk("data", Bytes(8, 0)).Bytes(),
         WavStatus::kUnsupportedLayout},
        {"pcm 12", WavBuilder().Format(1, 1, 8000, 12).Chunk("data", Bytes(8, 0)).Bytes(),
         WavStatus::kUnsupportedLayout},
        {"pcm 0", WavBuilder().Format(1, 1, 8000, 0).Chunk("data", Bytes(8, 0)).Bytes(), WavStatus::kUnsupportedLayout},
        {"mu-law", WavBuilder().Format(7, 1, 8000, 8).Chunk("data", Bytes(8, 0)).Bytes(),
         WavStatus::kUnsupportedLayout},
        {"partial frame",
         WavBuilder().Format(1, 2, 8000, 24).Chunk("data", Bytes(5, 0)).Chunk("pad ", Bytes(20, 0)).Bytes(),
         WavStatus::kNoFrames},
        {"truncated data", Bytes(good.begin(), good.begin() + 45), WavStatus::kNoFrames},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Inspect(c.bytes), c.status) << c.what;
        EXPECT_FALSE(Decode(c.bytes)) << c.what;
        EXPECT_FALSE(LoadAndConvertSample(c.bytes.data(), c.bytes.size(), 0, 30, 32000)) << c.what;
    }
    // A null pointer is refused even though the size claims 100 bytes.
    EXPECT_FALSE(DecodeWavToMono(nullptr, 100, 0));
}

Bytes StereoWav(uint32_t rate, size_t frames) {
    std::vector<int16_t> values(frames * 2);
    // The subtraction is done in size_t and wraps below zero; the cast to int16_t brings the
    // negative value back. For i = 0 it gives -10000, and all values stay within -10000 to 9999.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    return WavBuilder().Format(1, 2, rate, 16).Chunk("data", Pcm16Bytes(values)).Bytes();
}

TEST(SampleConversion, FortySecondsAreCutToThirty) {
    const Bytes forty = StereoWav(44100, 40 * 44100);
    const std::optional<ConvertedSample> c = LoadAndConvertSample(forty.data(), forty.size(), 0, 30, 32000);
    ASSERT_TRUE(c);
    // The limit applies to time, not to input frames: 30 s x 32000 Hz = 960000.
    EXPECT_EQ(c->sampleCount, 960000u);
    EXPECT_TRUE(c->truncated);
    const std::optional<Int16Sample> parsed = ParseWavBytes(c->wavBytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->sampleRate, 32000);
    EXPECT_EQ(parsed->samples.size(), 960000u);
    // Multiples of 16 have their low four bits clear, which shows that the words carry 12 bits.
    // The remainder is 0 for negative multiples too.
    for (int16_t v : parsed->samples) ASSERT_EQ(v % 16, 0);

    const Bytes twenty = StereoWav(44100, 20 * 44100);
    const std::optional<ConvertedSample> t = LoadAndConvertSample(twenty.data(), twenty.size(), 0, 30, 32000);
    ASSERT_TRUE(t);
    // Twenty seconds stay below the limit, so all 20 x 32000 values are kept and the file is the
    // header plus two bytes for each.
    EXPECT_EQ(t->sampleCount, 640000u);
    EXPECT_FALSE(t->truncated);
    EXPECT_EQ(t->wavBytes.size(), kWavHeaderBytes + 2 * 640000u);
}

// Reading straight from the file must give what decoding the whole file,
// cutting, resampling and quantising gives.
TEST(SampleConversion, MatchesDecodeCutResampleQuantise) {
    struct Case {
        uint32_t rate;
        int channelChoice;
    };
    // The rates reach the different ways of resampling: 96000 averages boxes of three, 48000
    // interpolates downwards, 22050 and 8000 interpolate upwards, and 32000 passes unchanged.
    for (const Case& c : {Case{48000, 0}, Case{96000, 2}, Case{22050, 1}, Case{32000, 0}, Case{8000, 2}}) {
        std::mt19937 random(c.rate);
        std::uniform_int_distribution<int> value(-32768, 32767);
        // Three seconds and 17 frames exceed the two-second limit used below, so each case is cut.
        const size_t frames = c.rate * 3 + 17;
        std::vector<int16_t> values(frames * 2);
        for (int16_t& v : values) v = static_cast<int16_t>(value(random));
        const Bytes file = WavBuilder().Format(1, 2, c.rate, 16).Chunk("data", Pcm16Bytes(values)).Bytes();

        FloatSample reference = *Decode(file, c.channelChoice);
        // The cut comes before resampling. At 8000 Hz the last output lies at position 15999.75
        // and must hold frame 15999; resampling first would blend in frame 16000, which is beyond
        // the limit.
        reference.samples.resize(c.rate * 2);
        reference = ResampleBuffer(reference, 32000.0);
        std::vector<int16_t> words;
        for (float x : reference.samples) words.push_back(QuantiseTo12Bit(x));
        // Two seconds at 32000 Hz are 64000 words. Taking the minimum keeps resize from adding
        // zeros to a shorter result.
        words.resize(std::min<size_t>(words.size(), 64000));

        const std::optional<ConvertedSample> converted =
            LoadAndConvertSample(file.data(), file.size(), c.channelChoice, 2, 32000);
        ASSERT_TRUE(converted);
        EXPECT_TRUE(converted->truncated);
        // Comparing whole files covers the header as well as the words.
        EXPECT_EQ(converted->wavBytes, EncodeWav16Mono(words, 32000)) << c.rate;
    }
}

// The limit keeps two of the three one-second frames, and 2 s x 10 Hz gives 20 values. A limit of
// zero or less refuses the file; it does not mean unlimited.
TEST(SampleConversion, LimitsAndTargetRate) {
    const Bytes file = WavBuilder().Format(1, 1, 1, 16).Chunk("data", Pcm16Bytes({16384, 16384, 16384})).Bytes();
    // One sample per second, three seconds, brought to 10 Hz with a 2 s limit.
    const std::optional<ConvertedSample> slow = LoadAndConvertSample(file.data(), file.size(), 0, 2, 10);
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->truncated);
    EXPECT_EQ(slow->sampleCount, 20u);
    EXPECT_FALSE(LoadAndConvertSample(file.data(), file.size(), 0, 0, 10));
    EXPECT_FALSE(LoadAndConvertSample(file.data(), file.size(), 0, -3, 10));
}

// The value is scaled by 2048, rounded with halves away from zero, held within -2048 to 2047 and
// multiplied by 16. So 0.0005 becomes 1.024, then 1, then 16, while 1.0 reaches 2048 and is held
// at 2047, giving 32752. NaN needs its own answer, 0, because converting it to an integer is
// undefined in C++.
TEST(SampleConversion, QuantisingTo12Bits) {
    struct Case {
        float x;
        int16_t word;
    };
    const Case cases[] = {
        {1.0f, 32752},
        {-1.0f, -32768},
        {0.0005f, 16},
        {-0.0002f, 0},
        {0.0f, 0},
        {0.5f, 16384},
        {-0.5f, -16384},
        {2047.0f / 2048.0f, 32752},
        {2046.6f / 2048.0f, 32752},
        {-2047.5f / 2048.0f, -32768},
        {1.0f / 4096.0f, 16},
        {-1.0f / 4096.0f, -16},
        {3.0f, 32752},
        {std::numeric_limits<float>::infinity(), 32752},
        {-std::numeric_limits<float>::infinity(), -32768},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(QuantiseTo12Bit(c.x), c.word) << c.x;
}

}  // namespace
}  // namespace zelk
