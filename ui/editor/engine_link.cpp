/*
 * Carries calls between the editor and the engine through a table of function hooks. Calls start
 * with Live, which gives the table only while the engine is still registered as it was when the
 * link was made; the hook itself is then tested, since a caller's table may leave entries null.
 * With either absent, queries return an empty or neutral value and commands do nothing. A few
 * calls skip the hooks and reach the engine object directly for its sequencer, documents and scene
 * snapshots.
 */
#include "ui/editor/engine_link.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <utility>

#include "engine/control/engine_registry.h"
#include "engine/control/image_builder.h"
#include "engine/control/scene_snapshots.h"
#include "engine/parameter_change.h"
#include "engine/sequencer/snapshot_codec.h"

namespace zelk::vst3 {

EngineLink::EngineLink(Engine* engine) : EngineLink(engine, MakeEngineHooks(engine)) {}

// The registration is read once here and kept as the mark of this engine. The engine pointer
// passed in replaces the one in the copied table, so hooks and registration refer to the same
// engine.
EngineLink::EngineLink(Engine* engine, const EngineHooks& hooks)
    : hooks_(hooks), registration_(EngineRegistration(engine)) {
    hooks_.engine = engine;
}

// Looks the engine up afresh on every call. A stored 0 never counts as linked; otherwise the link
// ends once the lookup for the same pointer gives another number, for example 7 at construction
// and 0 or 8 now.
bool EngineLink::IsLinked() const { return registration_ != 0 && EngineRegistration(hooks_.engine) == registration_; }

const EngineHooks* EngineLink::Live() const { return IsLinked() ? &hooks_ : nullptr; }

std::optional<std::uint64_t> EngineLink::StateCounter() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->getStateCounter == nullptr) return std::nullopt;
    return h->getStateCounter(h->engine);
}

// Asks for the size, lets the hook fill a buffer of that size, then trims to the count it reports:
// with a size of 120 and 100 copied, the result is 100 characters long. A size or count below 1
// gives no value, so a returned document is never empty.
std::optional<std::string> EngineLink::StoredDocument() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->getDocumentSize == nullptr || h->copyDocument == nullptr) return std::nullopt;
    const std::int32_t size = h->getDocumentSize(h->engine);
    if (size <= 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    const std::int32_t copied = h->copyDocument(h->engine, text.data(), size);
    if (copied < 1) return std::nullopt;
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

// Needs a running transport: stopped playback gives no value even though a position could be read.
// The position counts four steps to the unit, so 2.5 becomes step position 10.0; NaN and infinity
// are turned away first.
std::optional<double> EngineLink::CurrentStepPosition() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->isPlaying == nullptr || h->getSongPosition == nullptr) return std::nullopt;
    if (!h->isPlaying(h->engine)) return std::nullopt;
    const double position = h->getSongPosition(h->engine);
    if (!std::isfinite(position)) return std::nullopt;
    return position * 4.0;
}

bool EngineLink::IsPlaying() const {
    const EngineHooks* h = Live();
    return h != nullptr && h->isPlaying != nullptr && h->isPlaying(h->engine);
}

std::optional<std::int64_t> EngineLink::TrackStep(int track) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->getTrackStep == nullptr) return std::nullopt;
    return h->getTrackStep(h->engine, track);
}

std::optional<double> EngineLink::BarPhase() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->getBarPhase == nullptr) return std::nullopt;
    return h->getBarPhase(h->engine);
}

std::optional<double> EngineLink::BeatsPerBar() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->getBeatsPerBar == nullptr) return std::nullopt;
    return h->getBeatsPerBar(h->engine);
}

bool EngineLink::IsResyncPending() const {
    const EngineHooks* h = Live();
    return h != nullptr && h->isResyncPending != nullptr && h->isResyncPending(h->engine);
}

// Falls back to 0.0, which looks the same as a real position of 0. CurrentStepPosition returns no
// value instead, and also checks for playback.
double EngineLink::SongPosition() const {
    const EngineHooks* h = Live();
    return h != nullptr && h->getSongPosition != nullptr ? h->getSongPosition(h->engine) : 0.0;
}

double EngineLink::SequencePosition() const {
    const EngineHooks* h = Live();
    return h != nullptr && h->getSequencePosition != nullptr ? h->getSequencePosition(h->engine) : 0.0;
}

std::optional<TimedMidiInput> EngineLink::PopMidiInputWithTime() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->popMidiInputWithTime == nullptr) return std::nullopt;
    TimedMidiInput input;
    if (!h->popMidiInputWithTime(h->engine, &input.status, &input.data1, &input.data2, &input.beat))
        return std::nullopt;
    return input;
}

// PopMidiInputWithTime returns no value both when the hook has nothing to give and when the hook
// is absent; this tells the two cases apart.
bool EngineLink::CanPopMidiInput() const {
    const EngineHooks* h = Live();
    return h != nullptr && h->popMidiInputWithTime != nullptr;
}

std::optional<float> EngineLink::InputLevel() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->getInputLevel == nullptr) return std::nullopt;
    return h->getInputLevel(h->engine);
}

std::optional<std::int32_t> EngineLink::TakeSlotActivity() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->takeSlotActivity == nullptr) return std::nullopt;
    return h->takeSlotActivity(h->engine);
}

std::optional<std::uint32_t> EngineLink::PopParameterChange() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->popParameterChange == nullptr) return std::nullopt;
    // The sentinel is an unsigned word: only that exact value ends the queue.
    const std::uint32_t word = h->popParameterChange(h->engine);
    // A dead link gives the same empty result as the end of the queue, so a loop that pops until
    // there is no value ends in both cases.
    if (word == kNoParameterChange) return std::nullopt;
    return word;
}

std::optional<std::int32_t> EngineLink::LastControlChange() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->getLastControlChange == nullptr) return std::nullopt;
    return h->getLastControlChange(h->engine);
}

std::optional<std::int32_t> EngineLink::SlotModulation(int slot, int target) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->getSlotModulation == nullptr) return std::nullopt;
    return h->getSlotModulation(h->engine, slot, target);
}

std::vector<std::int32_t> EngineLink::LastSequencerSnapshot() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->engine == nullptr) return {};
    Sequencer& sequencer = h->engine->GetSequencer();
    // The result is built before the lock is released, so the snapshot is copied out while the
    // mutex is held and the caller can use it without locking.
    std::lock_guard<std::mutex> lock(sequencer.SnapshotMutex());
    return sequencer.LastSnapshot();
}

std::optional<std::pair<double, double>> EngineLink::StoredWindowSize() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->engine == nullptr) return std::nullopt;
    const double width = h->engine->Documents().EditorWidth();
    const double height = h->engine->Documents().EditorHeight();
    // Written as a negated test so that NaN is rejected along with zero and negatives. Both sides
    // must pass: 800 by 0 gives no value.
    if (!(width > 0.0) || !(height > 0.0)) return std::nullopt;
    return std::make_pair(width, height);
}

void EngineLink::PushSamplerBlock(const EngineParamBlock& block) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setSamplerParams == nullptr) return;
    h->setSamplerParams(h->engine, block.data(), kEngineParamBlockSize);
}

void EngineLink::PushSlotSample(int slot, const std::vector<float>& samples, double sampleRate) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setSlotSample == nullptr) return;
    h->setSlotSample(h->engine, slot, samples.data(), static_cast<std::int32_t>(samples.size()), sampleRate);
}

void EngineLink::SetRecordingInput(int mode, int inputLevel, int monitorLevel) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setRecordingInput == nullptr) return;
    h->setRecordingInput(h->engine, mode, inputLevel, monitorLevel);
}

void EngineLink::SetInputChannelOverride(int channel) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setInputChannelOverride == nullptr) return;
    h->setInputChannelOverride(h->engine, channel);
}

// True means only that the hook was called, not that anything sounds.
bool EngineLink::StartAudition(int slot, int startFrame, int endFrame, int gainDb) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->startAudition == nullptr) return false;
    h->startAudition(h->engine, slot, startFrame, endFrame, gainDb);
    return true;
}

void EngineLink::StopAudition() const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->stopAudition == nullptr) return;
    h->stopAudition(h->engine);
}

// False covers a dead link, an absent hook and a false from the hook itself. NoteOff,
// StartRecording and StopRecording answer in the same way.
bool EngineLink::NoteOn(int slot, int note) const {
    const EngineHooks* h = Live();
    return h != nullptr && h->noteOn != nullptr && h->noteOn(h->engine, slot, note);
}

bool EngineLink::NoteOff(int slot, int note) const {
    const EngineHooks* h = Live();
    return h != nullptr && h->noteOff != nullptr && h->noteOff(h->engine, slot, note);
}

bool EngineLink::StartRecording(int slot) const {
    const EngineHooks* h = Live();
    return h != nullptr && h->startRecording != nullptr && h->startRecording(h->engine, slot);
}

bool EngineLink::StopRecording(int slot) const {
    const EngineHooks* h = Live();
    return h != nullptr && h->stopRecording != nullptr && h->stopRecording(h->engine, slot);
}

void EngineLink::PushMidiMappings(const std::vector<std::int32_t>& controllers) const {
    const EngineHooks* h = Live();
    // An empty list is not sent, so this call cannot be used to clear the mappings.
    if (h == nullptr || h->setMidiMappings == nullptr || controllers.empty()) return;
    h->setMidiMappings(h->engine, controllers.data(), static_cast<std::int32_t>(controllers.size()));
}

void EngineLink::PushSequencerImage(const SequencerImage& image) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setSequencerSnapshot == nullptr) return;
    // The encoded words live only until this function returns, so the hook has to copy what it
    // needs later.
    const std::vector<std::int32_t> snapshot = EncodeSequencerSnapshot(image);
    h->setSequencerSnapshot(h->engine, snapshot.data(), static_cast<std::int32_t>(snapshot.size()));
}

// ScheduleTrackLaunch returns nothing, so a caller that needs a fallback has to ask here first.
bool EngineLink::CanScheduleTrackLaunch() const {
    const EngineHooks* h = Live();
    return h != nullptr && h->scheduleTrackLaunch != nullptr;
}

void EngineLink::ScheduleTrackLaunch(const SequencerImage& image, double beat, int track) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->scheduleTrackLaunch == nullptr) return;
    const std::vector<std::int32_t> snapshot = EncodeSequencerSnapshot(image);
    h->scheduleTrackLaunch(h->engine, snapshot.data(), static_cast<std::int32_t>(snapshot.size()), beat, track);
}

void EngineLink::WriteSceneSnapshots(const SequencerDocument& sequencer) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->engine == nullptr) return;
    // The snapshots go to the engine object itself with no hook in between, so a caller's own
    // table does not intercept this call.
    ApplySceneSnapshots(*h->engine, BuildSceneSnapshots(sequencer));
}

void EngineLink::SetUseSequencer(bool on) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setUseSequencer == nullptr) return;
    h->setUseSequencer(h->engine, on);
}

void EngineLink::RequestResync(bool on) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->requestResync == nullptr) return;
    h->requestResync(h->engine, on);
}

void EngineLink::ReportSlotParam(int slot, int param, int value) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setSlotParam == nullptr) return;
    h->setSlotParam(h->engine, slot, param, value);
}

void EngineLink::ReportCurrentScene(int scene) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->setCurrentScene == nullptr) return;
    h->setCurrentScene(h->engine, scene);
}

void EngineLink::SetWindowSize(double width, double height) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->engine == nullptr) return;
    h->engine->Documents().SetEditorSize(width, height);
}

// The callback is handed to the engine's documents, not kept by this link, so what it captures
// must stay valid for as long as they may call it. With a dead link it is dropped.
void EngineLink::SetResizeCallback(ResizeCallback callback) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->engine == nullptr) return;
    h->engine->Documents().SetResizeCallback(std::move(callback));
}

bool EngineLink::CanScheduleLaunch() const {
    const EngineHooks* h = Live();
    return h != nullptr && h->scheduleLaunch != nullptr;
}

void EngineLink::ScheduleLaunch(const std::vector<std::int32_t>& snapshot, double beat) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->scheduleLaunch == nullptr || snapshot.empty()) return;
    h->scheduleLaunch(h->engine, snapshot.data(), static_cast<std::int32_t>(snapshot.size()), beat);
}

std::optional<std::int32_t> EngineLink::PopSceneLaunch(double& beat) const {
    const EngineHooks* h = Live();
    if (h == nullptr || h->popSceneLaunch == nullptr) return std::nullopt;
    // Set before the call so that a hook that leaves beat alone yields NaN rather than the
    // caller's old value. On a dead link beat is not touched.
    beat = std::numeric_limits<double>::quiet_NaN();
    const std::int32_t scene = h->popSceneLaunch(h->engine, &beat);
    // Scene 0 is a valid result and only negative numbers mean none, so callers must test the
    // optional itself, not the number in it.
    if (scene < 0) return std::nullopt;
    return scene;
}

}  // namespace zelk::vst3
