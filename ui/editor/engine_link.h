// The editor's one way to the engine: its own copy of the hooks table and
// the few direct engine operations the sequencer needs. A call does
// nothing when its entry is missing or the engine it was made for is gone,
// so no caller checks either.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/engine_param_block.h"
#include "document/sequencer_document.h"
#include "engine/control/engine_hooks.h"
#include "engine/engine.h"
#include "engine/sequencer/sequencer_image.h"

namespace zelk::vst3 {

struct RecordingTake {
    int slot = -1;
    std::vector<std::int16_t> samples;
    bool truncated = false;  // it reached the engine's longest take
};

// A MIDI message the host sent to the instrument, with its song position in
// quarter notes (NaN where the engine had none).
struct TimedMidiInput {
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    double beat = 0.0;
};

class EngineLink {
public:
    // No engine: every pull answers nothing and every push does nothing.
    EngineLink() = default;
    // The engine's full table.
    explicit EngineLink(Engine* engine);
    // A table of the caller's for that engine, such as one with replaced entries.
    EngineLink(Engine* engine, const EngineHooks& hooks);

    // True while the engine this link was made for lives.
    bool IsLinked() const;

    // Pulls.
    std::optional<std::uint64_t> StateCounter() const;
    // The engine's stored state document; nothing when it holds none.
    std::optional<std::string> StoredDocument() const;
    // The song position in sixteenth steps while the transport plays.
    std::optional<double> CurrentStepPosition() const;
    // The transport as the engine saw it last: false, 0 or nothing without the entries.
    bool IsPlaying() const;
    double SongPosition() const;
    // The song position the sequencer counts its steps from.
    double SequencePosition() const;
    std::optional<std::int64_t> TrackStep(int track) const;
    std::optional<double> BarPhase() const;
    // The host's bar in quarter notes; nothing without the entry.
    std::optional<double> BeatsPerBar() const;
    bool IsResyncPending() const;
    // The next message of the engine's MIDI input queue; nothing once it is empty.
    std::optional<TimedMidiInput> PopMidiInputWithTime() const;
    bool CanPopMidiInput() const;
    std::optional<float> InputLevel() const;
    // The slots that sounded since the last call, bit s for slot s.
    std::optional<std::int32_t> TakeSlotActivity() const;
    // The next engine-side slot parameter change; nothing once the queue
    // answers its empty sentinel.
    std::optional<std::uint32_t> PopParameterChange() const;
    std::optional<std::int32_t> LastControlChange() const;
    std::optional<std::int32_t> SlotModulation(int slot, int target) const;
    // What the sequencer plays when the editor holds no document: the last
    // snapshot it was given, copied under its snapshot mutex.
    std::vector<std::int32_t> LastSequencerSnapshot() const;
    // The window size the engine keeps for the editor; nothing until set.
    std::optional<std::pair<double, double>> StoredWindowSize() const;

    // Sampler pushes.
    void PushSamplerBlock(const EngineParamBlock& block) const;
    void PushSlotSample(int slot, const std::vector<float>& samples, double sampleRate) const;
    void SetRecordingInput(int mode, int inputLevel, int monitorLevel) const;
    void SetInputChannelOverride(int channel) const;
    // True when the engine was asked to play.
    bool StartAudition(int slot, int startFrame, int endFrame, int gainDb) const;
    void StopAudition() const;
    bool NoteOn(int slot, int note) const;
    bool NoteOff(int slot, int note) const;
    bool StartRecording(int slot) const;
    bool StopRecording(int slot) const;
    // Controller numbers in slot parameter order; an empty list is not sent.
    void PushMidiMappings(const std::vector<std::int32_t>& controllers) const;
    void SetAuditionVolume(int volume) const;
    void SetBypassIndividualOuts(bool bypass) const;
    // The recorder's next finished take, taken out of the engine; nothing
    // once none is waiting. A take the engine had no samples for comes
    // with none.
    std::optional<RecordingTake> TakeRecording() const;

    // Sequencer pushes.
    void PushSequencerImage(const SequencerImage& image) const;
    void WriteSceneSnapshots(const SequencerDocument& sequencer) const;
    void SetUseSequencer(bool on) const;
    void RequestResync(bool on) const;
    // Scene launches: whether the engine schedules them, the snapshot it
    // switches to at that beat, and the launches it took or scheduled
    // itself (a beat that is not finite: switched at once).
    bool CanScheduleLaunch() const;
    void ScheduleLaunch(const std::vector<std::int32_t>& snapshot, double beat) const;
    std::optional<std::int32_t> PopSceneLaunch(double& beat) const;
    bool CanScheduleTrackLaunch() const;
    // The image's track `track` replaces the playing one at that beat.
    void ScheduleTrackLaunch(const SequencerImage& image, double beat, int track) const;

    // Reports to the host.
    void ReportSlotParam(int slot, int param, int value) const;
    void ReportCurrentScene(int scene) const;

    // The editor window's own entries in the engine.
    void SetWindowSize(double width, double height) const;
    void SetResizeCallback(ResizeCallback callback) const;

private:
    // The table while the engine lives, else nothing.
    const EngineHooks* Live() const;

    EngineHooks hooks_{};
    std::uint64_t registration_ = 0;
};

}  // namespace zelk::vst3
