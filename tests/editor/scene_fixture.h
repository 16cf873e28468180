// An editor core holding a sequencer document of six tracks, eight patterns
// each and eight scenes, on a real engine behind a table whose transport and
// scene-launch entries the test drives, and a scene editor model that
// records what the commands showed.
#pragma once

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/control/engine_hooks.h"
#include "engine/engine.h"
#include "tests/editor/editor_fixture.h"
#include "ui/editor/editor_core.h"

namespace zelk::test {

// Gates on the first `gates` steps of that pattern of each track.
inline SequencerDocument SceneDocument() {
    SequencerDocument document;
    document.tracks.resize(kTrackCount);
    for (SequencerTrack& track : document.tracks) {
        track.patterns.resize(kPatternCount);
        for (SequencerPattern& pattern : track.patterns)
            for (int lane = 0; lane < kLaneCount; ++lane)
                pattern.lanes[static_cast<std::size_t>(lane)] = MakeDefaultLane(lane);
    }
    document.chordPresets.resize(kSceneSlotCount);
    return document;
}

// Writes the whole lane, so the result doesn't depend on what was there: steps before the count
// become 1 and the rest 0. A count of 0 clears the lane.
inline void SetGates(SequencerDocument& document, int track, int pattern, int gates) {
    SequencerLane& gate =
        document.tracks[static_cast<std::size_t>(track)].patterns[static_cast<std::size_t>(pattern)].lanes[kLaneGate];
    for (int i = 0; i < static_cast<int>(gate.steps.size()); ++i) gate.steps[static_cast<std::size_t>(i)] = i < gates;
}

class RecordingSceneEditor : public vst3::SceneEditorModel {
public:
    void Changed() override { ++changes; }
    std::string NameText() const override { return typed; }
    std::string typed;  // what the user left in the name field
    int changes = 0;
};

class SceneViews : public CountingViews {
public:
    void UpdateLaunchProgress() override { ++progressUpdates; }
    void UpdateIndicatorLeds() override { ++ledUpdates; }
    void RefreshMidiLearnOverlay() override { ++learnRefreshes; }
    int progressUpdates = 0, ledUpdates = 0, learnRefreshes = 0;
};

struct ScheduledLaunch {
    std::vector<std::int32_t> snapshot;
    double beat;
};

// The transport and scene-launch entries answer from the fixture.
struct SceneEngine {
    // The replaced entries are lambdas that capture nothing, so they find the fixture through this
    // pointer. That allows one SceneEngine at a time: a second would take the pointer over, and
    // its destructor would leave it null for the first.
    SceneEngine() { Current() = this; }
    ~SceneEngine() { Current() = nullptr; }
    SceneEngine(const SceneEngine&) = delete;
    SceneEngine& operator=(const SceneEngine&) = delete;
    static SceneEngine*& Current() {
        static SceneEngine* current = nullptr;
        return current;
    }

    EngineHooks Hooks() {
        // Starts from the real engine's table and replaces five entries; calls through the others
        // still go where that table sends them.
        EngineHooks h = MakeEngineHooks(engine.get());
        h.isPlaying = [](Engine*) { return Current()->playing; };
        h.getSongPosition = [](Engine*) { return Current()->beat; };
        h.scheduleLaunch = [](Engine*, const std::int32_t* words, std::int32_t count, double at) {
            // The words are copied because the test reads them after the call has returned, when
            // the caller's buffer may be gone.
            Current()->scheduled.push_back({std::vector<std::int32_t>(words, words + count), at});
        };
        h.popSceneLaunch = [](Engine*, double* at) {
            SceneEngine& f = *Current();
            // -1 says the queue is empty and leaves the beat unwritten, so a caller has to look at
            // the result before the beat.
            if (f.launches.empty()) return -1;
            const std::pair<int, double> next = f.launches.front();
            f.launches.pop_front();
            *at = next.second;
            return next.first;
        };
        // Counts the push and drops its content, so the real engine doesn't get these snapshots.
        h.setSequencerSnapshot = [](Engine*, const std::int32_t*, std::int32_t) { ++Current()->snapshotPushes; };
        return h;
    }

    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    bool playing = false;
    // In quarter notes: sixteenth 32 is beat 8.0.
    double beat = 0.0;
    std::vector<ScheduledLaunch> scheduled;
    std::deque<std::pair<int, double>> launches;  // scene, beat (NaN: at once)
    int snapshotPushes = 0;
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        vst3::EditorServices services;
        services.messages = &messages;
        services.views = &views;
        services.sceneEditor = &dialog;
        // Reads nowMs at the time of the call, so a test moves the clock by adding to it.
        services.clock = [this] { return nowMs; };
        core = std::make_unique<vst3::EditorCore>(*fake.engine, vst3::EngineLink(fake.engine.get(), fake.Hooks()),
                                                  services);
        // The document is put in place without a command, so the pattern choice and the compiled
        // image have to be brought in line with it afterwards. Clearing the history comes last, so
        // a test starts with this document as its oldest state.
        core->Document().sequencerDocument = SceneDocument();
        core->Document().sequencerAttached = true;
        core->ResetPatternChoice();
        core->CompileSequencerImage();
        core->ResetUndoHistory();
    }

    SequencerDocument& Sequencer() { return core->Document().sequencerDocument; }
    SequencerScene& Scene(int n) { return Sequencer().chordPresets[static_cast<std::size_t>(n)]; }
    int TrackPattern(int track) const {
        return core->CurrentPatternChoice().patternIndex[static_cast<std::size_t>(track)];
    }
    std::size_t UndoSteps() const { return core->History().Size(); }

    TemporaryUserData userData;
    // Declared before the core, which is given this engine as well as the messages, views and
    // dialog. Members are destroyed in reverse order, so the core goes while they still exist.
    SceneEngine fake;
    FakeMessages messages;
    SceneViews views;
    RecordingSceneEditor dialog;
    double nowMs = 10000.0;
    std::unique_ptr<vst3::EditorCore> core;
};

}  // namespace zelk::test
