// Saves in other processes: writers killed at random moments, and two
// writers of one file at once. Every file read is whole, old or new.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "document/preset_json.h"
#include "library/file_helpers.h"
#include "library/midi_mappings.h"
#include "library/preferences.h"
#include "library/preset_library.h"
#include "tests/library/user_data_env.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::optional<std::string> Read(const fs::path& path) {
    std::string text;
    if (!ReadFileToString(path, text)) return std::nullopt;
    return text;
}

// Bytes that only the one (writer, number) pair gives, of a length that
// varies up to a few hundred kilobytes so that a write takes a while.
std::string WriterContent(int writer, std::uint32_t number) {
    std::mt19937 bytes(static_cast<std::uint32_t>(writer) * 7919u + number);
    std::string text = "writer " + std::to_string(writer) + " save " + std::to_string(number) + "\n";
    text.resize(text.size() + 4096 + bytes() % (256 * 1024));
    for (size_t i = text.find('\n') + 1; i < text.size(); ++i) text[i] = static_cast<char>('a' + bytes() % 26);
    return text;
}

// The pair whose content this is, or nothing for any other text.
std::optional<std::pair<int, std::uint32_t>> WhoseContent(const std::string& text) {
    int writer = 0;
    unsigned number = 0;
    if (std::sscanf(text.c_str(), "writer %d save %u\n", &writer, &number) != 2) return std::nullopt;
    if (text != WriterContent(writer, number)) return std::nullopt;
    return std::make_pair(writer, static_cast<std::uint32_t>(number));
}

// A writer's faults: a failed save, or a read after its own successful save
// that shows no whole content or its own older one.
int RunWriter(const fs::path& target, int writer, Clock::time_point until) {
    int faults = 0;
    for (std::uint32_t n = 1; Clock::now() < until; ++n) {
        if (!WriteFileAtomically(target, WriterContent(writer, n))) {
            ++faults;
            continue;
        }
        const std::optional<std::string> seen = Read(target);
        const auto whose = seen ? WhoseContent(*seen) : std::nullopt;
        if (!whose || (whose->first == writer && whose->second != n)) ++faults;
    }
    return faults;
}

pid_t StartChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(std::min(body(), 100));
    return pid;
}

int ExitCode(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FileSafety, TwoProcessesSavingOneFileNeverLoseASuccessfulSave) {
    test::TempFolder folder;
    const fs::path target = folder.path() / "slot.json";
    ASSERT_TRUE(WriteFileAtomically(target, WriterContent(0, 0)));
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(1500);
    const pid_t first = StartChild([&] { return RunWriter(target, 1, until); });
    const pid_t second = StartChild([&] { return RunWriter(target, 2, until); });
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    int reads = 0;
    int broken = 0;
    while (Clock::now() < until) {
        const std::optional<std::string> seen = Read(target);
        ++reads;
        if (!seen || !WhoseContent(*seen)) ++broken;
    }
    EXPECT_EQ(ExitCode(first), 0) << "faults of writer 1";
    EXPECT_EQ(ExitCode(second), 0) << "faults of writer 2";
    EXPECT_EQ(broken, 0) << "of " << reads << " reads";
    const std::optional<std::string> last = Read(target);
    ASSERT_TRUE(last);
    EXPECT_TRUE(WhoseContent(*last));
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename(), "slot.json") << "left behind";
}

// The three shared files, each telling which save wrote it.
struct SharedFiles {
    static std::string PresetText(std::uint32_t n) {
        PresetRecord preset;
        preset.preset_name = "save " + std::to_string(n);
        preset.slots[0].sample_data.assign(1024 + n % 1024, static_cast<std::uint8_t>(n));
        return PresetToJsonText(preset);
    }
    static Preferences PreferencesOf(std::uint32_t n) {
        Preferences preferences;
        preferences.drums_ui_max_width = static_cast<std::int32_t>(n);
        preferences.sample_folders.assign(n % 7, "/samples/" + std::to_string(n));
        return preferences;
    }
    static MidiLearnList MappingsOf(std::uint32_t n) {
        MidiLearnList mappings{};
        for (int i = 0; i < 4; ++i, n /= 127) mappings[i] = static_cast<std::int32_t>(1 + n % 127);
        return mappings;
    }

    fs::path preset = PresetsRootPath() / "Crash.json";

    // Tells the pipe after each full round of saves.
    [[noreturn]] void SaveForever(std::uint32_t from, int progress) const {
        for (std::uint32_t n = from;; ++n) {
            WriteFileAtomically(preset, PresetText(n));
            SavePreferences(PreferencesOf(n));
            SaveMidiMappings(MappingsOf(n));
            const char saved = 1;
            if (::write(progress, &saved, 1) != 1) ::_exit(1);
        }
    }

    // The save number each file holds: 0 when missing, nothing when the
    // file is no whole content of any save.
    std::optional<std::uint32_t> PresetSave() const {
        const std::optional<std::string> text = Read(preset);
        if (!text) return 0;
        PresetRecord read;
        std::string version;
        unsigned n = 0;
        if (ParsePresetJson(*text, read, version) != kPresetRead) return std::nullopt;
        if (std::sscanf(read.preset_name.c_str(), "save %u", &n) != 1 || *text != PresetText(n)) return std::nullopt;
        return n;
    }
    std::optional<std::uint32_t> PreferencesSave() const {
        const std::optional<std::string> text = Read(PreferencesPath());
        if (!text) return 0;
        const auto n = static_cast<std::uint32_t>(PreferencesFromJson(*text).drums_ui_max_width);
        if (*text != PreferencesJson(PreferencesOf(n))) return std::nullopt;
        return n;
    }
    std::optional<std::uint32_t> MappingsSave() const {
        const std::optional<std::string> text = Read(MidiMappingsPath());
        if (!text) return 0;
        const MidiLearnList read = MidiMappingsFromJson(*text);
        std::uint32_t n = 0;
        for (int i = 3; i >= 0; --i) n = n * 127 + static_cast<std::uint32_t>(read[i] - 1);
        if (*text != MidiMappingsJson(MappingsOf(n))) return std::nullopt;
        return n;
    }
};

TEST(FileSafety, AWriterKilledAtAnyMomentLeavesOldOrNewContent) {
    test::TemporaryUserData userData;
    const SharedFiles files;
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uint32_t lastPreset = 0, lastPreferences = 0, lastMappings = 0;
    int changed = 0;
    constexpr int kRounds = 200;
    constexpr std::uint32_t kSavesPerRound = 1000000;  // far more than a round reaches
    for (int round = 1; round <= kRounds; ++round) {
        const std::uint32_t from = static_cast<std::uint32_t>(round) * kSavesPerRound;
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) files.SaveForever(from, progress[1]);
        // Every other round the kill comes after a first whole round of saves,
        // so that the new content lands however slow the machine is.
        char saved = 0;
        if (round % 2 == 0) {
            ASSERT_EQ(::read(progress[0], &saved, 1), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(progress[0]);
        ::close(progress[1]);

        const auto oldOrNew = [&](std::optional<std::uint32_t> now, std::uint32_t& last, const char* file) {
            ASSERT_TRUE(now) << file << " is no whole content after round " << round << " (seed " << seed << ")";
            EXPECT_TRUE(*now == last || *now >= from) << file << " went back after round " << round;
            if (*now != last) ++changed;
            last = *now;
        };
        oldOrNew(files.PresetSave(), lastPreset, "the preset");
        oldOrNew(files.PreferencesSave(), lastPreferences, "the preferences");
        oldOrNew(files.MappingsSave(), lastMappings, "the mappings");
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(changed, 3 * kRounds / 2) << "every other round saves each file at least once";
}

}  // namespace
}  // namespace zelk
