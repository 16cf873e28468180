// What the preset and sample load paths accept from disk: regular files
// only, presets of a bounded size, samples of any size read in bounded
// memory, and browser rows that are what clicking them does.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "document/preset_json.h"
#include "library/preferences.h"
#include "tests/editor/editor_fixture.h"
#include "tests/library/wav_builder.h"
#include "tests/support/peak_memory.h"
#include "tests/support/platform_skips.h"
#include "tests/support/unwritten_pipe.h"
#include "ui/editor/preset_loading.h"

namespace zelk::test {
namespace {

namespace fs = std::filesystem;

// 64 equal frames of mono 16-bit PCM at 32 kHz: a small file that loads without being cut.
std::vector<std::uint8_t> ShortWav(std::int16_t value) {
    return WavBuilder().Format(1, 1, 32000, 16).Chunk("data", Pcm16Bytes(std::vector<std::int16_t>(64, value))).Bytes();
}

class LoadPathsTest : public EditorTest {
protected:
    // Looks the row up by its displayed name, as the list order depends on what else is in the
    // folder. Returns -1 when no entry matches.
    int PresetRow(const std::string& displayName) const {
        const auto& entries = editor.core->PresetBrowser().State().presetEntries;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].displayName == displayName) return static_cast<int>(i);
        return -1;
    }
    void ExpectOneAlert(const std::string& title, const std::string& message) {
        // The ASSERT guards the index below, but it leaves just this helper and not the calling
        // test.
        ASSERT_EQ(editor.messages.alerts.size(), 1u);
        EXPECT_EQ(editor.messages.alerts[0].title, title);
        EXPECT_EQ(editor.messages.alerts[0].message, message);
        // Emptied so that a later call in the same test counts new alerts alone.
        editor.messages.alerts.clear();
    }
};

TEST_F(LoadPathsTest, ANamedPipeInTheSampleBrowserIsRefusedWithoutWaiting) {
    ZELK_SKIP_WITHOUT_NAMED_PIPES();
    // Opening a pipe for reading normally waits until someone opens it for writing, which never
    // happens here. The loader therefore has to learn the file's type before it opens it.
    UnwrittenPipe pipe(scratch.path() / "pipe.wav");
    ASSERT_TRUE(pipe.created());
    BrowseScratch();
    const int row = SampleRow("pipe.wav");
    ASSERT_GE(row, 0);
    // The pipe is listed like any file by its name, so the refusal has to come from the load and
    // not from the list.
    EXPECT_FALSE(editor.sampleDialog.fileRows[static_cast<std::size_t>(row)].isFolder);

    core().SampleBrowser().LoadSampleFromDialog(row);
    EXPECT_FALSE(pipe.readerWasBlocked());
    ExpectOneAlert("Load failed", "Could not read \"pipe.wav\": it is not a regular file.");
    EXPECT_TRUE(core().SelectedSlotRecord().sample_data.empty());
    // Refused before anything changed: the slot stays empty and the engine is sent no sample.
    EXPECT_TRUE(PushedSamples().empty());
}

TEST_F(LoadPathsTest, ANamedPipeInThePresetBrowserIsRefusedWithoutWaiting) {
    ZELK_SKIP_WITHOUT_NAMED_PIPES();
    fs::create_directories(PresetsRoot());
    UnwrittenPipe pipe(PresetsRoot() / "Pipe.json");
    ASSERT_TRUE(pipe.created());
    // A marker: a load that went through, even in part, would replace the name.
    core().Document().samplerDocument.preset_name = "Kept";
    // The browser shows rows from its last scan, so the pipe has no row until this refresh.
    core().PresetBrowser().RefreshPresetBrowser(true);
    const int row = PresetRow("Pipe");
    ASSERT_GE(row, 0);

    core().PresetBrowser().LoadPresetFromBrowser(row);
    EXPECT_FALSE(pipe.readerWasBlocked());
    ExpectOneAlert("Load preset", "Could not load \"Pipe.json\": it is not a regular file.");
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "Kept");
    // The refused load leaves no undo step beside the one already there.
    EXPECT_EQ(core().History().Size(), 1u);
}

TEST_F(LoadPathsTest, APresetOverTheImportLimitIsRefusedUnread) {
    const fs::path huge = PresetsRoot() / "Huge.json";
    WriteBytes(huge, "");
    // Growing the file writes no data, so 300 MB, over the 256 MB limit, costs next to no disk
    // space.
    fs::resize_file(huge, 300u * 1024u * 1024u);  // sparse
    core().Document().samplerDocument.preset_name = "Kept";
    core().PresetBrowser().RefreshPresetBrowser(true);
    // A peak never goes down, so it is read right before the load and the difference is what the
    // load added.
    const std::uint64_t before = PeakResidentBytes();

    core().PresetBrowser().LoadPresetFromBrowser(PresetRow("Huge"));
    ExpectOneAlert("Load preset", "Could not load \"Huge.json\": preset files are limited to 256 MB.");
    // Far below the 300 MB of the file, so a loader that read it first and checked its size later
    // would fail here.
    EXPECT_LT(PeakResidentBytes() - before, 64u * 1024u * 1024u);
    EXPECT_EQ(core().Document().samplerDocument.preset_name, "Kept");

    // The same path for a file of the program's own: a missing one stays
    // silent, as before.
    EXPECT_FALSE(vst3::LoadPresetFile(core(), PresetsRoot() / "Missing.json"));
    EXPECT_TRUE(editor.messages.alerts.empty());
    // The same call with a valid preset succeeds, so the silent refusal above was due to the file
    // and not to the call.
    WriteBytes(PresetsRoot() / "Fine.json", PresetToJsonText(PresetRecord{}));
    EXPECT_TRUE(vst3::LoadPresetFile(core(), PresetsRoot() / "Fine.json"));
    EXPECT_TRUE(editor.messages.alerts.empty());
}

TEST_F(LoadPathsTest, AHugeWavIsReadOnlyAsFarAsTheSlotKeeps) {
    // 512 MB of silence at 48 kHz stereo: over 45 minutes, a sparse file.
    const fs::path path = scratch.path() / "Long.wav";
    // 536870912 bytes at 4 bytes a frame are 134217728 frames; divided by 48000 that is about 2796
    // seconds, or 46 minutes.
    const std::uint32_t dataBytes = 512u * 1024u * 1024u;
    // The header announces the full data size while the chunk itself stays empty, so no 512 MB
    // buffer is built in the test, which would raise the peak measured below.
    std::vector<std::uint8_t> header = WavBuilder().Format(1, 2, 48000, 16).Chunk("data", {}, dataBytes).Bytes();
    WriteBytes(path, AsText(header));
    // Extends the file to the size the header promises. The added bytes read as zeros, which is
    // silence in 16-bit PCM.
    fs::resize_file(path, header.size() + dataBytes);
    const std::uint64_t before = PeakResidentBytes();

    core().SampleBrowser().LoadSampleFileIntoSlot(path);
    EXPECT_LT(PeakResidentBytes() - before, 128u * 1024u * 1024u);
    // 30 seconds at 32000 frames a second are 960000 frames. Uncut 48 kHz frames would give
    // 1440000, so the sample was also converted to 32 kHz.
    EXPECT_EQ(core().SelectedSlotRecord().sample_length_smpl, 960000);
    ExpectOneAlert("Import truncated", "Slots are limited to 30 seconds each: only the beginning was loaded.");
}

TEST_F(LoadPathsTest, BrowserRowsAreWhatClickingThemDoes) {
    ZELK_SKIP_WITHOUT_LINKS();
    const fs::path real = scratch.path() / "Real";
    const fs::path elsewhere = scratch.path() / "Elsewhere";
    fs::create_directories(real);
    fs::create_directories(elsewhere);
    WriteBytes(elsewhere / "inside.wav", AsText(ShortWav(1000)));
    fs::create_directory_symlink(elsewhere, scratch.path() / "Linked");
    // A folder link whose name ends like a sample's. It gets a file row because of that name,
    // while the plain link to the same folder gets no row at all.
    fs::create_directory_symlink(elsewhere, scratch.path() / "Linked.wav");
    fs::create_symlink(elsewhere / "inside.wav", scratch.path() / "shortcut.wav");
    BrowseScratch();

    struct Row {
        std::string name;
        bool isFolder;
    };
    // Folders come first and files after them, each group in the order of its names.
    const std::vector<Row> expected = {
        {"Elsewhere", true}, {"Real", true}, {"Linked.wav", false}, {"shortcut.wav", false}};
    // Stops the test here when the counts differ, as the loop below indexes both lists alike.
    ASSERT_EQ(editor.sampleDialog.fileRows.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(editor.sampleDialog.fileRows[i].name, expected[i].name);
        EXPECT_EQ(editor.sampleDialog.fileRows[i].isFolder, expected[i].isFolder);
    }

    // A link to a file loads the file; a link to a folder is not entered.
    core().SampleBrowser().LoadSampleFromDialog(SampleRow("shortcut.wav"));
    EXPECT_EQ(PushedSamples().size(), 1u);
    editor.nowMs += 1000;
    core().SampleBrowser().LoadSampleFromDialog(SampleRow("Linked.wav"));
    // The stack holds the folders entered so far. Staying empty shows that the click on the link
    // did not enter its target.
    EXPECT_TRUE(core().SampleBrowser().State().folderStack.empty());
    ExpectOneAlert("Load failed", "Could not read \"Linked.wav\": it is not a regular file.");
    // A real folder is entered by the same call, which puts its name on the stack and raises no
    // alert of its own.
    core().SampleBrowser().LoadSampleFromDialog(SampleRow("Real"));
    EXPECT_EQ(core().SampleBrowser().State().folderStack, std::vector<std::string>{"Real"});
}

}  // namespace
}  // namespace zelk::test
