/*
 * Pins exact results for ResampleBuffer on float samples, LoFiResample12Bit on 16-bit integers,
 * and the two name helpers IsWavFileName and SampleDisplayName. Most tests walk a table of inputs
 * and expected outputs. Ramp supplies inputs whose values equal their own indices, so an expected
 * output reads directly as a source position or as a mean of positions. Values are compared for
 * equality, without tolerance, so a change in rounding or in the order of arithmetic can fail a
 * test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "library/resampling.h"
#include "library/sample_names.h"

namespace zelk {
namespace {

// Sample i holds the value i, so interpolating at source position 1.5 must give 1.5, and averaging
// samples 3, 4 and 5 must give 4.
FloatSample Ramp(size_t n, double rate) {
    FloatSample s;
    s.sampleRate = rate;
    for (size_t i = 0; i < n; ++i) s.samples.push_back(static_cast<float>(i));
    return s;
}

// A copy keeps the input's rate as well as its samples: 32000.3 Hz asked for 32000 Hz still
// reports 32000.3. Empty input and rates that are zero, negative or not finite take the same path
// instead of reaching a division.
TEST(Resampling, InputsThatAreCopied) {
    const FloatSample ramp = Ramp(5, 32000.3);
    struct Case {
        FloatSample input;
        double target;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {ramp, 32000.0},  // within 0.5 Hz: keeps its own rate
        {ramp, 32000.3},
        {FloatSample{{}, 44100.0}, 32000.0},
        {Ramp(5, 0.0), 32000.0},
        {Ramp(5, -8000.0), 32000.0},
        {Ramp(5, 44100.0), 0.0},
        {Ramp(5, 44100.0), nan},
        {Ramp(5, std::numeric_limits<double>::infinity()), 32000.0},
    };
    for (const Case& c : cases) EXPECT_EQ(ResampleBuffer(c.input, c.target), c.input) << c.target;
}

TEST(Resampling, LengthsAndValues) {
    struct Case {
        size_t n;
        double source;
        double target;
        std::vector<float> expected;
    };
    // The step is source / target and the length is n / step rounded up. With 6 samples and a step
    // of 2.5 that is 2.4, so 3 values; their boxes start at 0, 2 and 5, giving (0+1)/2, (2+3)/2
    // and the lone 5. A short last box is divided by the samples it holds, which is why four
    // samples in boxes of three end in 3 and not 1.
    const Case cases[] = {
        // Boxes of three: the means 1, 4, 7.
        {9, 96000.0, 32000.0, {1.0f, 4.0f, 7.0f}},
        // The last box stops at the end of the input.
        {4, 96000.0, 32000.0, {1.0f, 3.0f}},
        // A step of 2.5 gives boxes of two.
        {6, 80000.0, 32000.0, {0.5f, 2.5f, 5.0f}},
        // Linear interpolation when the rate falls by less than half.
        {10, 48000.0, 32000.0, {0.0f, 1.5f, 3.0f, 4.5f, 6.0f, 7.5f, 9.0f}},
        // Upsampling interpolates, the last value held.
        {3, 16000.0, 32000.0, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.0f}},
        // At least one output value.
        {1, 96000.0, 1.0, {0.0f}},
    };
    for (const Case& c : cases) {
        const FloatSample out = ResampleBuffer(Ramp(c.n, c.source), c.target);
        EXPECT_EQ(out.samples, c.expected) << c.source << " -> " << c.target;
        EXPECT_EQ(out.sampleRate, c.target);
    }
}

// The expected values are rebuilt here in double and narrowed to float once at the end.
// Interpolating in float could differ in the last bit and fail the exact comparison.
TEST(Resampling, FortyFourOneToThirtyTwoInterpolatesInDoublePrecision) {
    FloatSample in{{0.1f, 0.7f, -0.3f, 0.9f, 0.2f}, 44100.0};
    const FloatSample out = ResampleBuffer(in, 32000.0);
    ASSERT_EQ(out.samples.size(), 4u);  // ceil(5 x 32000 / 44100)
    const double step = 44100.0 / 32000.0;
    for (size_t i = 0; i < out.samples.size(); ++i) {
        // Each position is a fresh product, not a running sum, so rounding errors do not build up
        // along the sample.
        const double position = static_cast<double>(i) * step;
        const size_t base = static_cast<size_t>(position);
        const double frac = position - static_cast<double>(base);
        // The upper neighbour is clamped to the last index. For i = 3 the position is 4.134375, so
        // base is 4 and both neighbours are sample 4, which gives 0.2.
        const double expected = in.samples[base] * (1.0 - frac) + in.samples[std::min<size_t>(base + 1, 4)] * frac;
        EXPECT_EQ(out.samples[i], static_cast<float>(expected)) << i;
    }
}

TEST(Resampling, ConstantSignalsKeepTheirMean) {
    for (double source : {8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
        FloatSample in{std::vector<float>(1000, 0.25f), source};
        const FloatSample out = ResampleBuffer(in, 32000.0);
        EXPECT_EQ(out.samples.size(), static_cast<size_t>(std::ceil(1000 * 32000.0 / source))) << source;
        for (float v : out.samples) ASSERT_EQ(v, 0.25f) << source;
    }
}

// A thousand samples at 1 Hz brought to 1e9 Hz would need 1e12 values. The refusal shows as an
// empty sample that already carries the target rate, unlike the copied inputs, which keep their
// own.
TEST(Resampling, OverlongResultsAreRefused) {
    const FloatSample out = ResampleBuffer(Ramp(1000, 1.0), 1.0e9);
    EXPECT_TRUE(out.samples.empty());
    EXPECT_EQ(out.sampleRate, 1.0e9);
}

// The length is input size / ratio rounded down, but at least one: 5 / 2.0 gives 2 values. Results
// are rounded to multiples of 16, halves away from zero, so 1000 (62.5 steps) becomes 1008 and
// 32767 stops at 2047 x 16 = 32752. Unusable ratios and single-value inputs come back unrounded: 9
// stays 9, where rounding would make it 16.
TEST(LoFiResample, CountsAndTwelveBitValues) {
    struct Case {
        std::vector<int16_t> input;
        double ratio;
        std::vector<int16_t> expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {{160, 320, 480, 640, 800}, 2.0, {160, 480}},
        {{1000, -1000, 32767, -32768, 7}, 1.0, {1008, -1008, 32752, -32768, 0}},
        {{0, 1600}, 0.5, {0, 800, 1600, 1600}},
        {{0, 1600, 3200}, 1.5, {0, 2400}},
        {{5, 6, 7}, 100.0, {0}},
        {{1, 2, 3}, 0.0, {1, 2, 3}},
        {{1, 2, 3}, -1.0, {1, 2, 3}},
        {{1, 2, 3}, inf, {1, 2, 3}},
        {{1, 2, 3}, std::numeric_limits<double>::quiet_NaN(), {1, 2, 3}},
        {{9}, 0.5, {9}},
        {{}, 2.0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LoFiResample12Bit(c.input, c.ratio), c.expected) << c.ratio;
    EXPECT_TRUE(LoFiResample12Bit(std::vector<int16_t>{1, 2}, 1.0e-12).empty());  // refused, too long
}

// Only the text after the last dot counts, in either case, as "wav" or "wave", and something must
// stand before that dot. ".wav" therefore fails while "x..wav" passes.
TEST(SampleNames, WavFileNames) {
    struct Case {
        const char* name;
        bool wav;
    };
    const Case cases[] = {
        {"kick.wav", true}, {"KICK.WAV", true},      {"Snare.WaVe", true}, {"/a/b.c/hat.Wav", true},
        {".wav", false},    {"kick.wav.bak", false}, {"kick", false},      {"kick.wavx", false},
        {"kick.", false},   {"..", false},           {"a.w", false},       {"x..wav", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWavFileName(c.name), c.wav) << c.name;
}

// The name is what follows the last slash or backslash, trimmed both before and after the
// extension goes, so " Pad .wav " becomes "Pad". A leading dot does not start an extension. The
// limit is 80 bytes, not characters: 79 letters and a two-byte character make 81, so that
// character is dropped whole. A byte that is not valid UTF-8 becomes the replacement character.
TEST(SampleNames, DisplayNames) {
    struct Case {
        std::string text;
        std::string name;
    };
    const std::string eighty(80, 'x');
    const Case cases[] = {
        {"C:\\Users\\me\\Samples\\Kick 01.wav", "Kick 01"},
        {"  .hidden  ", ".hidden"},
        {"loop.take.2.wav", "loop.take.2"},
        {"/home/me/ Pad .wav ", "Pad"},
        {"", ""},
        {" \t\r\n", ""},
        {"folder/", ""},
        {"no extension", "no extension"},
        {eighty + "yz.wav", eighty},
        {std::string(79, 'a') + "\xC3\xA4.wav", std::string(79, 'a')},  // not split
        {std::string(78, 'a') + "\xC3\xA4.wav", std::string(78, 'a') + "\xC3\xA4"},
        {"\xFFkick.wav", "\xEF\xBF\xBDkick"},
    };
    for (const Case& c : cases) EXPECT_EQ(SampleDisplayName(c.text), c.name) << c.text;
}

}  // namespace
}  // namespace zelk
