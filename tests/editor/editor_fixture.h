// An EditorCore on a fresh Engine, a temporary user data folder, and fake
// window parts that record what the commands asked of them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/wav16.h"
#include "engine/control/engine_hooks.h"
#include "engine/engine.h"
#include "library/file_helpers.h"
#include "library/preferences.h"
#include "platform/utf8_path.h"
#include "tests/library/user_data_env.h"
#include "tests/support/temp_folder.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/preset_loading.h"
#include "ui/editor/slot_clipboard_commands.h"
#include "ui/editor/wav_export_commands.h"

namespace zelk::vst3 {

// The sample browser's state as another part of the editor could leave it.
struct SampleBrowserTestAccess {
    // Returns a reference to the browser's own state, so what a test changes takes effect in the
    // browser itself.
    static SampleBrowserState& State(SampleBrowserCommands& browser) { return browser.state_; }
};

}  // namespace zelk::vst3

namespace zelk::test {

struct Alert {
    std::string title;
    std::string message;
};

// Records messages and questions without blocking. A question only stores its callback; the test
// answers later through Confirm or Type, or leaves it unanswered. A new question of the same kind
// replaces the one still open.
class FakeMessages : public vst3::EditorMessages {
public:
    void ShowAlert(const std::string& title, const std::string& message) override {
        alerts.push_back({title, message});
    }
    void AskConfirm(const std::string& title, const std::string& message, const std::string& confirmLabel,
                    std::function<void()> onConfirm) override {
        confirmTitle = title;
        confirmMessage = message;
        confirmLabelText = confirmLabel;
        pendingConfirm = std::move(onConfirm);
    }
    void AskPrompt(const std::string& title, const std::string& label, const std::string& confirmLabel,
                   const std::string& defaultText, std::function<void(const std::string&)> onConfirm,
                   bool requireNonEmpty) override {
        // Joined with bars so that a test can check all four texts in one comparison, as in
        // "title|label|button|default".
        promptTitle = title + "|" + label + "|" + confirmLabel + "|" + defaultText;
        promptNeedsText = requireNonEmpty;
        pendingPrompt = std::move(onConfirm);
    }
    void ShowStatusText(const std::string& name, const std::string& value) override {
        statusName = name;
        statusValue = value;
    }
    // Answers the open question as the user would.
    void Confirm() {
        // The callback is taken out and the member cleared before the call. A callback that asks
        // the next question can then set pendingConfirm again without having it wiped afterwards.
        // With no open question nothing happens.
        auto callback = std::move(pendingConfirm);
        pendingConfirm = nullptr;
        if (callback) callback();
    }
    // Passes the text on as it is, even an empty one while promptNeedsText is set; the fake does
    // not enforce that rule, so a test has to check the flag itself.
    void Type(const std::string& text) {
        auto callback = std::move(pendingPrompt);
        pendingPrompt = nullptr;
        if (callback) callback(text);
    }

    std::vector<Alert> alerts;
    std::string confirmTitle, confirmMessage, confirmLabelText;
    std::function<void()> pendingConfirm;
    std::string promptTitle;
    bool promptNeedsText = false;
    std::function<void(const std::string&)> pendingPrompt;
    std::string statusName, statusValue;
};

// Answers at once with the preset answer, the same for each request until a test changes it, and
// keeps the requests for checking.
class FakeChooser : public vst3::FileChooser {
public:
    std::optional<std::string> Run(const vst3::FileChooserRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::optional<std::string> answer;  // nothing: the user cancels
    std::vector<vst3::FileChooserRequest> requests;
};

// The counters only go up, so a test notes the value before a command and compares the difference.
// The undo flags hold the last state reported.
class CountingViews : public vst3::EditorViews {
public:
    void SyncSamplerPanel() override { ++samplerSyncs; }
    void RefreshTopBar() override { ++topBarRefreshes; }
    void RefreshSequencerPanel() override { ++sequencerRefreshes; }
    void SyncWaveformDialog() override { ++waveformSyncs; }
    void RefreshUndoButtons(bool canUndo, bool canRedo) override {
        undoEnabled = canUndo;
        redoEnabled = canRedo;
    }
    int samplerSyncs = 0, topBarRefreshes = 0, sequencerRefreshes = 0, waveformSyncs = 0;
    bool undoEnabled = false, redoEnabled = false;
};

// Every sample an editor hands to an engine, in order, then passed on.
struct PushedSample {
    // Not owned; it tells the engines apart when several editors push into the same list.
    Engine* engine;
    int slot;
    std::vector<float> samples;
    double rate;
};
// One list for the whole process, shared by all editors, because the recording hooks are plain
// functions with no object to write to. It outlives a test, so the fixture clears it.
inline std::vector<PushedSample>& PushedSamples() {
    static std::vector<PushedSample> pushed;
    return pushed;
}
inline void RecordSlotSample(Engine* engine, std::int32_t slot, const float* samples, std::int32_t count, double rate) {
    // The samples are copied, as the pointer belongs to the caller and need not stay valid after
    // the call.
    PushedSamples().push_back({engine, slot, std::vector<float>(samples, samples + count), rate});
    // Freshly made hooks hold the engine's own function and not this recorder, so passing the call
    // on does not lead back here.
    MakeEngineHooks(engine).setSlotSample(engine, slot, samples, count, rate);
}

// Every parameter block an editor hands to an engine, in order, then passed on.
inline std::vector<std::vector<std::int32_t>>& PushedBlocks() {
    static std::vector<std::vector<std::int32_t>> pushed;
    return pushed;
}
inline void RecordSamplerParams(Engine* engine, const std::int32_t* block, std::int32_t count) {
    PushedBlocks().emplace_back(block, block + count);
    MakeEngineHooks(engine).setSamplerParams(engine, block, count);
}

// The arguments of one audition request, in the order the hook receives them after the engine.
struct Audition {
    int slot, start, end, gain;
};
inline std::vector<Audition>& Auditions() {
    static std::vector<Audition> started;
    return started;
}
// Unlike the two recorders above, this one does not pass the call on: the audition is noted, but
// the engine never starts it.
inline void RecordAudition(Engine*, std::int32_t slot, std::int32_t start, std::int32_t end, std::int32_t gain) {
    Auditions().push_back({slot, start, end, gain});
}

// One editor on its own engine; several may share the user data folder.
struct EditorUnderTest {
    // Wires the fakes into the services and the recorders into the hooks before the core is built,
    // so that the core works with them from its first call.
    EditorUnderTest() : engine(std::make_unique<Engine>()) {
        presetBrowser.nameField = "";
        vst3::EditorServices services;
        services.messages = &messages;
        services.chooser = &chooser;
        services.views = &views;
        services.presetBrowser = &presetBrowser;
        services.loadSampleDialog = &sampleDialog;
        // The clock reads nowMs through this object, and the services point at its members, so the
        // object must stay where it was built. Time stands still until a test changes nowMs.
        services.clock = [this] { return nowMs; };
        EngineHooks hooks = MakeEngineHooks(engine.get());
        // Just these three hooks are replaced; the others still reach the engine directly.
        hooks.setSlotSample = &RecordSlotSample;
        hooks.startAudition = &RecordAudition;
        hooks.setSamplerParams = &RecordSamplerParams;
        core = std::make_unique<vst3::EditorCore>(*engine, vst3::EngineLink(engine.get(), hooks), services);
        core->ResetUndoHistory();  // as the window does when it opens
    }

    FakeMessages messages;
    FakeChooser chooser;
    CountingViews views;
    vst3::PresetBrowserModel presetBrowser;
    vst3::SampleBrowserModel sampleDialog;
    double nowMs = 10000.0;
    std::unique_ptr<Engine> engine;
    // Declared last so that it is destroyed first, while the engine and the fakes it refers to
    // still exist.
    std::unique_ptr<vst3::EditorCore> core;
};

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lists still hold what earlier tests pushed. SetUp runs after the members are built,
        // so anything pushed while the editor was being constructed is dropped as well.
        PushedSamples().clear();
        PushedBlocks().clear();
        Auditions().clear();
    }

    vst3::EditorCore& core() { return *editor.core; }
    // The scratch folder as the only sample root.
    void BrowseScratch() {
        // The folder goes through the saved preferences, so it must be written before the refresh
        // that picks it up. As the only root it is then selected at index 0.
        Preferences preferences;
        preferences.sample_folders = {scratch.path().string()};
        ASSERT_TRUE(SavePreferences(preferences));
        core().SampleBrowser().RefreshLoadDialog();
        ASSERT_EQ(core().SampleBrowser().State().selectedRoot, 0);
    }
    // The sample browser's row of a name; -1 when it is not listed.
    int SampleRow(const std::string& name) const {
        // The row is looked up in the current listing, so it is valid only until the browser
        // changes folder or refreshes.
        const auto& entries = editor.core->SampleBrowser().State().currentEntries;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].filename() == name) return static_cast<int>(i);
        return -1;
    }
    std::filesystem::path PresetsRoot() const { return userData.UserData() / "PresetStorage" / "Presets"; }

    // Comes before the editor, so the temporary user data folder is in place when the editor is
    // built and is removed only after the editor is gone.
    TemporaryUserData userData;
    TempFolder scratch;
    EditorUnderTest editor;
};

// A failed write ends this helper and marks the test as failed, but the calling test carries on.
inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    ASSERT_TRUE(WriteFileAtomically(path, bytes)) << path;
}

inline std::string ReadText(const std::filesystem::path& path) {
    std::string text;
    // The result of the read is dropped, so a test that must tell a missing file from an empty one
    // needs a check of its own.
    ReadFileToString(path, text);
    return text;
}

inline std::vector<std::uint8_t> MonoWav(std::vector<std::int16_t> samples, std::int32_t rate) {
    return EncodeWav16Mono(samples, rate);
}

// Copies byte for byte, zero bytes included, so that a WAV image can be handed to WriteBytes.
inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The names directly in a folder, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(Utf8FromPath(entry.path().filename()));
    // Directory order is unspecified, so the names are sorted to make them comparable with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace zelk::test
