// The factory content as the bundle ships it: the generator's samples and
// presets, read back through the library's own readers.
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "document/preset_json.h"
#include "document/sample_text_splice.h"
#include "document/sequencer_json_reader.h"
#include "document/sequencer_json_writer.h"
#include "document/state_document.h"
#include "document/wav16.h"
#include "library/file_helpers.h"
#include "library/file_names.h"
#include "library/preset_file_reading.h"
#include "library/preset_library.h"
#include "platform/helper_program.h"
#include "platform/utf8_path.h"
#include "tests/factory/factory_paths.h"
#include "tests/support/temp_folder.h"
#include "tools/factory_content/factory_presets.h"
#include "tools/factory_content/factory_sounds.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;
using factory::FactoryPreset;
using factory::FactorySound;

// Maps each file's relative path to its bytes. Paths are taken in generic form, with forward
// slashes, so the keys do not depend on the platform's separator.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string bytes;
        EXPECT_TRUE(ReadFileToString(entry.path(), bytes));
        files[GenericUtf8FromPath(fs::relative(entry.path(), root))] = bytes;
    }
    return files;
}

// A file that cannot be read or parsed is reported and yields an empty sample, so the caller must
// check the length before it uses the first or last frame.
Int16Sample ReadSample(const fs::path& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileToString(path, bytes)) << path;
    std::optional<Int16Sample> sample =
        ParseWav16Mono(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(sample.has_value()) << path;
    return sample.value_or(Int16Sample{});
}

TEST(FactoryContent, GeneratorOutputIsTheSameOnEveryRunAndIsWhatTheBundleHolds) {
    TempFolder scratch;
    const std::string generator = Utf8FromPath(fs::absolute(ZELK_FACTORY_GENERATOR).make_preferred());
    // Each run gets its own folder, so the second cannot pass by leaving the first one's files in
    // place.
    for (const char* run : {"one", "two"}) {
        const HelperResult result = RunHelperProgram(generator, {Utf8FromPath(scratch.path() / run)});
        // The status tells whether the program could be run at all, the exit code whether it then
        // succeeded.
        ASSERT_EQ(result.status, HelperResult::Status::Ok) << generator;
        ASSERT_EQ(result.exitCode, 0) << generator;
    }
    const std::map<std::string, std::string> one = FilesBelow(scratch.path() / "one");
    // Twelve samples and eight presets. The count also keeps the comparisons below from passing on
    // empty folders.
    EXPECT_EQ(one.size(), 12u + 8u);
    EXPECT_TRUE(one == FilesBelow(scratch.path() / "two"));
    for (const auto& [name, bytes] : one) {
        std::string shipped;
        // The keys are paths below the output folder and are looked up unchanged in the bundle, so
        // the generator's folder layout is checked along with the bytes.
        EXPECT_TRUE(ReadFileToString(BundleResources() / name, shipped)) << name;
        EXPECT_TRUE(shipped == bytes) << name;
    }
}

TEST(FactoryContent, SamplesAreShortCleanMonoFilesInTheirFolders) {
    const fs::path factory = BundleResources() / "Factory";
    EXPECT_FALSE(fs::exists(factory / "Presets"));  // the presets lie beside the samples
    std::set<std::string> folders;
    for (const FactorySound& sound : factory::MakeFactorySounds()) {
        SCOPED_TRACE(sound.name);
        folders.insert(sound.folder);
        const Int16Sample sample = ReadSample(factory / sound.folder / sound.FileName());
        EXPECT_EQ(sample.sampleRate, 32000);
        // Fatal, because front and back below need at least one frame.
        ASSERT_GT(sample.samples.size(), 100u);
        // Less than three seconds at 32000 frames a second, or 96000 frames.
        EXPECT_LT(sample.samples.size(), 3u * 32000u);
        int peak = 0;
        double sum = 0.0;
        for (std::int16_t v : sample.samples) {
            // Widened to int, where the magnitude of -32768 fits; 32768 is too large for int16_t.
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            sum += v;
        }
        // The peak must lie at -1 dB of full scale, which is a sample value near 29205; the
        // tolerance of 0.01 dB allows about 34 either way.
        EXPECT_NEAR(20.0 * std::log10(peak / 32768.0), -1.0, 0.01);
        // The mean is taken relative to full scale, so 0.002 allows an offset of about 65 sample
        // units.
        EXPECT_LT(std::fabs(sum / static_cast<double>(sample.samples.size())) / 32768.0, 0.002);  // no offset
        // No step at either end: every sound starts from and returns to silence.
        EXPECT_EQ(sample.samples.front(), 0);
        // The end may be up to 7 units away from zero, while the start must be exactly zero.
        EXPECT_LT(std::abs(static_cast<int>(sample.samples.back())), 8);
        if (sound.Loops()) {
            // The loop repeats seamlessly: the frame after it is the frame it returns to.
            ASSERT_LT(static_cast<std::size_t>(sound.loopEnd), sample.samples.size());
            // loopEnd is exclusive, so it names the first frame past the loop and has to lie
            // inside the sample. A difference of 2 units is allowed.
            EXPECT_NEAR(sample.samples[static_cast<std::size_t>(sound.loopEnd)],
                        sample.samples[static_cast<std::size_t>(sound.loopStart)], 2);
        }
    }
    // Equal sets mean that each of these folders holds at least one sound and that no sound lies
    // elsewhere.
    EXPECT_EQ(folders, (std::set<std::string>{"Bass", "Drums", "Keys", "Textures"}));
}

// Reads one preset file the way the editor loads it from the browser.
struct ReadPreset {
    PresetRecord preset;
    // Stays empty when the file has no sequencer part, which the test tells apart from an empty
    // sequence.
    std::optional<SequencerDocument> steps;
    std::optional<bool> useSequencer;
};

// Reads the file, parses the JSON once and takes the preset, the steps and the flag from that one
// document. Problems are reported as test failures, and the caller gets back whatever was read up
// to then.
ReadPreset ReadPresetFile(const fs::path& path) {
    ReadPreset out;
    std::string text;
    EXPECT_EQ(ReadPresetFileBytes(path, text), PresetFileRead::kRead) << path;
    const std::optional<nlohmann::json> document = ParseLargeJsonObject(text);
    if (!document) {
        ADD_FAILURE() << "no JSON object: " << path;
        // The code below dereferences the document, so it cannot go on without one.
        return out;
    }
    EXPECT_EQ(ClassifyStateValue(*document), StateDocumentKind::kStateDocument);
    std::string otherVersion;
    const nlohmann::json* preset = FindPresetPart(*document);
    // The null check comes first, so a missing part fails the expectation instead of being
    // dereferenced.
    EXPECT_TRUE(preset != nullptr && ParsePresetJsonValue(*preset, out.preset, otherVersion) == kPresetRead) << path;
    if (const nlohmann::json* steps = FindSequencerPart(*document)) {
        // The sequencer reader takes text, not a parsed value, so this part is written out again
        // first.
        const std::string stepsText = steps->dump();
        SequencerDocument sequence;
        std::string refused;
        EXPECT_EQ(ParseSequencerJson(stepsText.data(), stepsText.size(), sequence, refused), kSequencerJsonRead);
        out.steps = std::move(sequence);
    }
    out.useSequencer = UseSequencerFlagOf(*document);
    return out;
}

TEST(FactoryContent, EveryPresetReadsBackWithNothingDropped) {
    // The expected presets are built in memory by the generator's own code, so a value lost in
    // writing or reading shows up as a difference.
    const std::vector<FactoryPreset> built = factory::MakeFactoryPresets(factory::MakeFactorySounds());
    ASSERT_GE(built.size(), 8u);
    const fs::path folder = BundleResources() / "Presets";
    std::set<std::string> listed;
    for (const PresetEntry& entry : CollectPresetEntries(folder)) {
        // Only presets count; a folder here would upset the final comparison of sizes.
        if (!entry.isFolder) listed.insert(entry.displayName);
    }
    for (const FactoryPreset& preset : built) {
        const std::string& name = preset.preset.preset_name;
        SCOPED_TRACE(name);
        EXPECT_TRUE(listed.count(name));
        const ReadPreset read = ReadPresetFile(folder / PresetPathForName(name));
        EXPECT_TRUE(SamePresetRecord(read.preset, preset.preset));
        // Fatal, since the steps are dereferenced from here on.
        ASSERT_TRUE(read.steps.has_value());
        // Compared as written JSON: two sequences are equal here when they would be saved as the
        // same text.
        EXPECT_EQ(SequencerToJson(*read.steps), SequencerToJson(preset.steps));
        // Compared as an optional, so a missing flag fails just as false does.
        EXPECT_EQ(read.useSequencer, std::optional<bool>(true));

        // Six playable slots, a sequence on several tracks, two scenes at least.
        for (const SlotRecord& slot : read.preset.slots) {
            // The slot holds a whole WAV file, which is decoded to show that it is readable and
            // that the stored length matches its real number of frames.
            const std::optional<Int16Sample> sample = ParseWavBytes(slot.sample_data);
            ASSERT_TRUE(sample.has_value());
            EXPECT_EQ(static_cast<std::int32_t>(sample->samples.size()), slot.sample_length_smpl);
            EXPECT_FALSE(slot.display_file_name.empty());
        }
        EXPECT_GE(read.steps->chordPresets.size(), 2u);
        int tracksWithSteps = 0;
        for (const SequencerTrack& track : read.steps->tracks) {
            // at() throws when a track has no pattern, which fails the test instead of reading out
            // of bounds.
            const std::vector<std::int32_t>& gates = track.patterns.at(0).lanes[kLaneGate].steps;
            // A track counts once, however many of its gate steps are 1.
            tracksWithSteps += std::count(gates.begin(), gates.end(), 1) > 0 ? 1 : 0;
        }
        EXPECT_GE(tracksWithSteps, 3);
    }
    // Every built name was found in the list, so equal sizes mean the folder holds no further
    // presets. Two presets sharing a name would also fail here, as the set keeps a name once.
    EXPECT_EQ(listed.size(), built.size());
}

}  // namespace
}  // namespace zelk::test
