// An editor core on a fresh engine whose transport and track launches the
// test sets and logs, holding the default six-track sequencer document.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "engine/control/engine_hooks.h"
#include "engine/engine.h"
#include "tests/editor/editor_fixture.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/sequencer_defaults.h"
#include "ui/editor/sequencer_selection.h"

namespace zelk::test {

struct TrackLaunch {
    double beat;
    int track;
};

// What the fake transport reports; one test at a time uses it.
struct FakeTransport {
    bool playing = false;
    double songPosition = 0.0;
    double sequencePosition = 0.0;
    std::vector<TrackLaunch> launches;
    int snapshotPushes = 0;
    std::deque<vst3::TimedMidiInput> midi;  // what the host sent the instrument

    static FakeTransport*& Current() {
        static FakeTransport* current = nullptr;
        return current;
    }
    EngineHooks Hooks(Engine* engine) {
        Current() = this;
        EngineHooks h = MakeEngineHooks(engine);
        h.isPlaying = [](Engine*) { return Current()->playing; };
        h.getSongPosition = [](Engine*) { return Current()->songPosition; };
        h.getSequencePosition = [](Engine*) { return Current()->sequencePosition; };
        h.scheduleTrackLaunch = [](Engine*, const std::int32_t*, std::int32_t, double beat, std::int32_t track) {
            Current()->launches.push_back({beat, track});
        };
        h.popMidiInputWithTime = [](Engine*, std::uint8_t* status, std::uint8_t* data1, std::uint8_t* data2,
                                    double* beat) {
            std::deque<vst3::TimedMidiInput>& queue = Current()->midi;
            if (queue.empty()) return false;
            *status = queue.front().status;
            *data1 = queue.front().data1;
            *data2 = queue.front().data2;
            *beat = queue.front().beat;
            queue.pop_front();
            return true;
        };
        h.setSequencerSnapshot = [](Engine* e, const std::int32_t* snapshot, std::int32_t count) {
            ++Current()->snapshotPushes;
            MakeEngineHooks(e).setSequencerSnapshot(e, snapshot, count);
        };
        return h;
    }
};

class CountingSequencerViews : public CountingViews {
public:
    void ShowLaneEditMode(int mode) override { laneEditMode = mode; }
    void ShowStepRecord(bool on) override { stepRecordShown = on; }
    void UpdateIndicatorLeds() override { ++indicatorUpdates; }
    int laneEditMode = -1;
    bool stepRecordShown = false;
    int indicatorUpdates = 0;
};

// Public, so table cases can reach it through the test they are given.
class SequencerEditTest : public ::testing::Test {
public:
    SequencerEditTest() : engine(std::make_unique<Engine>()) {
        vst3::EditorServices services;
        services.messages = &messages;
        services.views = &views;
        services.clock = [this] { return nowMs; };
        core = std::make_unique<vst3::EditorCore>(
            *engine, vst3::EngineLink(engine.get(), transport.Hooks(engine.get())), services);
        core->Document().sequencerDocument = vst3::MakeDefaultSequencerDocument(6);
        core->Document().sequencerAttached = true;
        core->ResetPatternChoice();
        core->CompileSequencerImage();
        core->ResetUndoHistory();
    }
    ~SequencerEditTest() override { FakeTransport::Current() = nullptr; }

    SequencerDocument& Sequencer() { return core->Document().sequencerDocument; }
    SequencerTrack& Track(int t) { return Sequencer().tracks[static_cast<std::size_t>(t)]; }
    SequencerPattern& Pattern(int t, int p) { return Track(t).patterns[static_cast<std::size_t>(p)]; }
    SequencerLane& Lane(int t, int p, int type) { return Pattern(t, p).lanes[static_cast<std::size_t>(type)]; }
    // Edits that follow later than the undo merge window are steps of their own.
    void Later() { nowMs += 1000.0; }
    // The document as the test set it up is where undo starts.
    void StartHere() { core->ResetUndoHistory(); }

    TemporaryUserData userData;
    FakeTransport transport;
    FakeMessages messages;
    CountingSequencerViews views;
    double nowMs = 10000.0;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<vst3::EditorCore> core;
};

}  // namespace zelk::test
