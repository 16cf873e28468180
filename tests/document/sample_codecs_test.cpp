/*
 * Tests the two codecs that carry sample audio: Base64 text and 16-bit mono WAV images. Encoders
 * are checked against fixed bytes, then their output is decoded again. Layouts the WAV encoder
 * does not produce are put together with WavBuilder, whose calls chain and whose Parse hands the
 * finished image to the parser. Refused input shows up as an empty optional.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "document/base64.h"
#include "document/wav16.h"

namespace zelk {
namespace {

// A string literal passed here ends at its first zero byte, because the view measures it as a C
// string. Text with a zero inside needs a view with an explicit length.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodeTable) {
    // Covers each remainder of the length by 3, and so two, one and no padding characters. The
    // last row shows the alphabet with "/" rather than "_".
    const std::vector<std::pair<std::string_view, std::string_view>> cases{{"", ""},
                                                                           {"f", "Zg=="},
                                                                           {"fo", "Zm8="},
                                                                           {"foo", "Zm9v"},
                                                                           {"foob", "Zm9vYg=="},
                                                                           {"fooba", "Zm9vYmE="},
                                                                           {"foobar", "Zm9vYmFy"},
                                                                           {"\xFF\xFE\xFD", "//79"}};
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(EncodeBase64(Bytes(plain)), encoded);
        EXPECT_EQ(DecodeBase64(encoded), Bytes(plain));
    }
}

TEST(Base64, LenientDecodeTable) {
    // Space, CR, LF and "=" are skipped wherever they stand; a tab or any other character outside
    // the alphabet refuses the whole text. Leftover bits that do not fill a byte are dropped:
    // "Zm9vYg" holds 36 bits, which give 4 bytes and 4 spare bits.
    const std::vector<std::pair<std::string_view, std::optional<std::string_view>>> cases{
        {"Zm9v YmFy", "foobar"},
        {"Zm9v\r\nYmFy\n", "foobar"},
        {" Z m 9 v ", "foo"},
        {"Zm9vYg", "foob"},         // padding left out
        {"Zm9v==YmFy=", "foobar"},  // padding between groups
        {"Zm=9v", "foo"},           // "=" anywhere
        {"", ""},
        {" \r\n==", ""},
        {"Z", ""},  // six bits make no byte
        {"Zm9v\tYmFy", std::nullopt},
        {"Zm9v-YmFy", std::nullopt},
        {"Zm9v_", std::nullopt},
        {std::string_view("Zm\0v", 4), std::nullopt},
        {"Zm9v\xC3\xA9", std::nullopt},
    };
    for (auto [text, expected] : cases) {
        const auto decoded = DecodeBase64(text);
        // Stops the test on a mismatch, so that decoded is not dereferenced below while empty.
        ASSERT_EQ(decoded.has_value(), expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(*decoded, Bytes(*expected)) << text;
        }
    }
}

TEST(Base64, RoundTripOfEveryByte) {
    std::vector<uint8_t> bytes(1000);
    // 7 is odd, so i * 7 + 3 runs through all 256 byte values in the first 256 elements.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    for (size_t n : {0u, 1u, 2u, 3u, 998u, 1000u}) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(n));
        const std::string text = EncodeBase64(part);
        // Each started group of three bytes takes four characters: 998 bytes give 1000 / 3 * 4 =
        // 1332.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(DecodeBase64(text), part);
    }
}

// A WAV image assembled chunk by chunk, for hostile layouts.
struct WavBuilder {
    std::vector<uint8_t> bytes = Bytes("RIFF\0\0\0\0WAVE");
    WavBuilder() {
        // The literal above yields just the four bytes of "RIFF", since it ends at the first zero.
        // Resizing adds zeros for the size field and room for "WAVE", which is then copied to
        // offset 8.
        bytes.resize(12);
        std::memcpy(bytes.data() + 8, "WAVE", 4);
    }
    // Low byte first, as WAV requires: 32000 is 0x7D00 and becomes 00 7D. Bits above 16 are
    // dropped.
    void U16(uint32_t v) {
        bytes.push_back(uint8_t(v));
        bytes.push_back(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // Copies exactly four characters, so shorter tags must be filled up with spaces.
    void Tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
    // size must be at least 16, because size - 16 is unsigned and gives the number of zero bytes
    // appended: 18 adds two. A shorter format chunk is made with Chunk instead. Byte rate and
    // block size are written as for 16-bit mono, whatever the other arguments say.
    WavBuilder& Fmt(uint32_t tag = 1, uint32_t channels = 1, uint32_t rate = 32000, uint32_t bits = 16,
                    uint32_t size = 16) {
        Tag("fmt ");
        U32(size);
        U16(tag);
        U16(channels);
        U32(rate);
        U32(rate * 2);
        U16(2);
        U16(bits);
        bytes.resize(bytes.size() + (size - 16), 0);
        return *this;
    }
    // The declared size and the bytes really added are separate, so a chunk can lie about its
    // length. No pad byte is added for odd sizes; the caller counts it in actual, as in
    // Chunk("LIST", 3, 4).
    WavBuilder& Chunk(const char* tag, uint32_t declared, size_t actual) {
        Tag(tag);
        U32(declared);
        bytes.resize(bytes.size() + actual, 0x55);
        return *this;
    }
    WavBuilder& Data(std::vector<int16_t> samples) {
        Tag("data");
        U32(static_cast<uint32_t>(samples.size() * 2));
        for (int16_t s : samples) U16(static_cast<uint16_t>(s));
        return *this;
    }
    std::optional<Int16Sample> Parse() const { return ParseWavBytes(bytes); }
};

TEST(Wav16, EncodeLayoutAndRoundTrip) {
    const std::vector<int16_t> samples{0, 1, -1, 32767, -32768};
    const std::vector<uint8_t> image = EncodeWav16Mono(samples, 32000);
    ASSERT_EQ(image.size(), 44u + 10u);
    // 46 is the 36 header bytes after the size field plus 10 bytes of samples. 00 7D is the rate
    // 32000 and 00 FA the byte rate 64000, both low byte first.
    const uint8_t header[44] = {'R', 'I', 'F', 'F', 46, 0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x00, 0x7D, 0,   0,   0x00, 0xFA,
                                0,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  10,   0,   0,   0};
    EXPECT_EQ(std::memcmp(image.data(), header, 44), 0);
    const auto parsed = ParseWav16Mono(image.data(), image.size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->samples, samples);
    EXPECT_EQ(parsed->sampleRate, 32000);

    // Encoding no samples still gives a full header, with sizes 36 and 0, but the parser refuses
    // an image without a sample.
    const std::vector<uint8_t> empty = EncodeWav16Mono({}, 44100);
    ASSERT_EQ(empty.size(), 44u);
    EXPECT_EQ(empty[4], 36);
    EXPECT_EQ(empty[40], 0);
    EXPECT_FALSE(ParseWavBytes(empty));
}

TEST(Wav16, ChunkWalkTable) {
    struct Case {
        const char* what;
        WavBuilder wav;
        std::optional<std::vector<int16_t>> samples;
    };
    // Chunks may come in any order and the last usable one of a kind counts, even if it then makes
    // the image unacceptable. A data chunk of 3 bytes gives one sample and the odd byte is
    // dropped, while one that claims more than the image holds is refused, not shortened. Huge
    // sizes must not wrap the position: 0xFFFFFFF8 plus the 8 header bytes is 0 in 32 bits. Data
    // found before such a chunk still counts, data after it is not reached.
    std::vector<Case> cases;
    cases.push_back({"plain", WavBuilder().Fmt().Data({5, -5}), std::vector<int16_t>{5, -5}});
    cases.push_back({"odd chunk padded", WavBuilder().Fmt().Chunk("LIST", 3, 4).Data({7}), std::vector<int16_t>{7}});
    cases.push_back({"long fmt", WavBuilder().Fmt(1, 1, 8000, 16, 18).Data({1, 2}), std::vector<int16_t>{1, 2}});
    cases.push_back({"short fmt ignored", WavBuilder().Chunk("fmt ", 14, 14).Data({1}), std::nullopt});
    cases.push_back({"later fmt wins", WavBuilder().Fmt(1, 2).Fmt().Data({3}), std::vector<int16_t>{3}});
    cases.push_back({"later bad fmt wins", WavBuilder().Fmt().Fmt(3).Data({3}), std::nullopt});
    cases.push_back({"later data wins", WavBuilder().Fmt().Data({1}).Data({2, 3}), std::vector<int16_t>{2, 3}});
    cases.push_back({"stereo", WavBuilder().Fmt(1, 2).Data({1, 2}), std::nullopt});
    cases.push_back({"8 bit", WavBuilder().Fmt(1, 1, 32000, 8).Data({1, 2}), std::nullopt});
    cases.push_back({"24 bit", WavBuilder().Fmt(1, 1, 32000, 24).Data({1, 2}), std::nullopt});
    cases.push_back({"float tag", WavBuilder().Fmt(3).Data({1, 2}), std::nullopt});
    cases.push_back({"extensible tag", WavBuilder().Fmt(0xFFFE).Data({1, 2}), std::nullopt});
    cases.push_back({"rate 0", WavBuilder().Fmt(1, 1, 0).Data({1, 2}), std::nullopt});
    cases.push_back({"rate top bit", WavBuilder().Fmt(1, 1, 0x80000000u).Data({1, 2}), std::nullopt});
    cases.push_back({"no data", WavBuilder().Fmt().Chunk("junk", 40, 40), std::nullopt});
    cases.push_back({"one data byte", WavBuilder().Fmt().Chunk("data", 1, 1).Chunk("pad ", 30, 30), std::nullopt});
    cases.push_back(
        {"odd data size", WavBuilder().Fmt().Chunk("data", 3, 3).Chunk("x   ", 0, 0), std::vector<int16_t>{0x5555}});
    cases.push_back({"data past end", WavBuilder().Fmt().Chunk("data", 400, 20), std::nullopt});
    cases.push_back({"data before fmt", WavBuilder().Data({9, 8}).Fmt(), std::vector<int16_t>{9, 8}});
    cases.push_back({"size 0xFFFFFFFF ends walk", WavBuilder().Fmt().Data({4}).Chunk("huge", 0xFFFFFFFFu, 30),
                     std::vector<int16_t>{4}});
    cases.push_back({"size 0xFFFFFFFE hides later data",
                     WavBuilder().Fmt().Chunk("huge", 0xFFFFFFFEu, 4).Data({4, 4, 4, 4}), std::nullopt});
    cases.push_back({"fmt size wraps", WavBuilder().Chunk("fmt ", 0xFFFFFFF8u, 0).Fmt().Data({6, 6, 6}), std::nullopt});
    for (const Case& c : cases) {
        const auto parsed = c.wav.Parse();
        ASSERT_EQ(parsed.has_value(), c.samples.has_value()) << c.what;
        if (c.samples) {
            EXPECT_EQ(parsed->samples, *c.samples) << c.what;
        }
    }
}

TEST(Wav16, HeaderChecks) {
    std::vector<uint8_t> image = EncodeWav16Mono(std::vector<int16_t>{1, 2}, 32000);
    EXPECT_FALSE(ParseWav16Mono(nullptr, 0));
    // The image is longer, but only 43 bytes are offered, one less than the smallest header.
    EXPECT_FALSE(ParseWav16Mono(image.data(), 43));
    image[4] = 0xFF;  // RIFF size is not looked at
    EXPECT_TRUE(ParseWavBytes(image));
    image[0] = 'r';
    EXPECT_FALSE(ParseWavBytes(image));
    // Puts the first tag right again, so that the next refusal can come only from the broken
    // "WAVE".
    image[0] = 'R';
    image[8] = 'A';
    EXPECT_FALSE(ParseWavBytes(image));
}

TEST(Wav16, Pcm16ToFloat) {
    Int16Sample sample{{-32768, 0, 16384, 32767}, 32000};
    const std::vector<float> floats = Pcm16ToFloat(sample);
    ASSERT_EQ(floats.size(), 4u);
    // Exact comparison works because dividing by 32768, a power of two, loses nothing for 16-bit
    // values. The top value stays just below 1.
    EXPECT_EQ(floats[0], -1.0f);
    EXPECT_EQ(floats[1], 0.0f);
    EXPECT_EQ(floats[2], 0.5f);
    EXPECT_EQ(floats[3], 32767.0f / 32768.0f);
    EXPECT_TRUE(Pcm16ToFloat(Int16Sample{}).empty());
}

}  // namespace
}  // namespace zelk
