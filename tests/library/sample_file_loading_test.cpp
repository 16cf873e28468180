// Converting a sample straight from its file: the same result as from its
// bytes in memory, and the kinds of file that are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "library/file_helpers.h"
#include "library/sample_decoding.h"
#include "tests/library/wav_builder.h"
#include "tests/support/platform_skips.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unwritten_pipe.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using test::WavBuilder;
using Bytes = std::vector<uint8_t>;

// Fills the data with random bytes, whatever the sample width, which works because any bit pattern
// is a valid integer sample. The fixed seed makes each run produce the same file.
Bytes NoiseWav(uint32_t rate, uint16_t channels, uint16_t bits, size_t frames, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes data(frames * channels * (bits / 8u));
    for (uint8_t& b : data) b = static_cast<uint8_t>(random());
    // A chunk of odd size before the data, as many editors write.
    return WavBuilder().Format(1, channels, rate, bits).Chunk("LIST", Bytes(7, 'x')).Chunk("data", data).Bytes();
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder.
class SampleFileLoading : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = folder.path() / name;
        // EXPECT_TRUE is used because the fatal ASSERT form cannot stand in a function that
        // returns a value. Building the string from a range keeps zero bytes, which a C string
        // would end at.
        EXPECT_TRUE(WriteFileAtomically(path, std::string(bytes.begin(), bytes.end())));
        return path;
    }
    test::TempFolder folder;
};

// Several reading windows long, frames of every width, up and down in rate.
TEST_F(SampleFileLoading, GivesWhatTheBytesInMemoryGive) {
    struct Case {
        uint32_t rate;
        uint16_t channels;
        uint16_t bits;
        size_t frames;
        int channelChoice;
        int limitSeconds;
    };
    // The frames are 4, 9, 1 and 8 bytes wide. The first case, 3 s against a limit of 2, and the
    // third, 40 s against 30, are cut; the other two are converted whole.
    const Case cases[] = {
        {48000, 2, 16, 48000 * 3 + 17, kMixAllChannels, 2},
        {96000, 3, 24, 96000 * 2, kSecondChannel, 30},
        {8000, 1, 8, 8000 * 40, kFirstChannel, 30},
        {44100, 2, 32, 30000, kSecondChannel, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const Bytes bytes = NoiseWav(c.rate, c.channels, c.bits, c.frames, c.rate);
        // Each case writes to the same name, so every round also replaces the file of the round
        // before.
        const SampleFileLoad load = LoadSampleFile(Write("noise.wav", bytes), c.channelChoice, c.limitSeconds, 32000);
        const std::optional<ConvertedSample> expected =
            LoadAndConvertSample(bytes.data(), bytes.size(), c.channelChoice, c.limitSeconds, 32000);
        // Without this check the comparisons below would dereference an empty optional if the
        // in-memory conversion refused the bytes.
        ASSERT_TRUE(expected);
        ASSERT_EQ(load.status, SampleFileStatus::kConverted);
        ASSERT_TRUE(load.sample);
        EXPECT_EQ(load.sample->wavBytes, expected->wavBytes);
        EXPECT_EQ(load.sample->sampleCount, expected->sampleCount);
        EXPECT_EQ(load.sample->truncated, expected->truncated);
    }
}

TEST_F(SampleFileLoading, RefusedFilesSayWhy) {
    // The skips come first because create_symlink throws where links cannot be made, which would
    // fail the test instead of skipping it.
    ZELK_SKIP_WITHOUT_LINKS();
    ZELK_SKIP_WITHOUT_NAMED_PIPES();
    const fs::path good = Write("good.wav", NoiseWav(32000, 1, 16, 100, 1));
    fs::create_directory(folder.path() / "folder.wav");
    fs::create_symlink(good, folder.path() / "link.wav");
    // On POSIX systems, opening a pipe for reading normally waits until someone opens it for
    // writing. The loader has to recognise the pipe without getting stuck there, which the last
    // line of the test checks. The object stays alive until then.
    test::UnwrittenPipe pipe(folder.path() / "pipe.wav");
    ASSERT_TRUE(pipe.created());
    // A link counts as the file it points to. A missing path is unreadable, while a folder or pipe
    // exists but is the wrong kind. The text file has 100 bytes, so its content and not its length
    // makes it undecodable.
    struct Case {
        fs::path path;
        SampleFileStatus status;
    } const cases[] = {
        {good, SampleFileStatus::kConverted},
        {folder.path() / "link.wav", SampleFileStatus::kConverted},
        {folder.path() / "missing.wav", SampleFileStatus::kUnreadable},
        {folder.path() / "folder.wav", SampleFileStatus::kNotRegularFile},
        {folder.path() / "pipe.wav", SampleFileStatus::kNotRegularFile},
        {Write("text.wav", Bytes(100, 'x')), SampleFileStatus::kUndecodable},
    };
    for (const Case& c : cases) {
        const SampleFileLoad load = LoadSampleFile(c.path, kFirstChannel, 30, 32000);
        EXPECT_EQ(load.status, c.status) << c.path;
        // A sample is present exactly when the status is kConverted.
        EXPECT_EQ(load.sample.has_value(), c.status == SampleFileStatus::kConverted) << c.path;
    }
    EXPECT_FALSE(pipe.readerWasBlocked());
}

}  // namespace
}  // namespace zelk
