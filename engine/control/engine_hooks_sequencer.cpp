// Hook entries of the sequencer: images, launches, scenes, requests and the
// transport read-outs.
#include <cstddef>

#include "engine/control/engine_hooks_fill.h"
#include "engine/control/image_builder.h"
#include "engine/control/scene_snapshots.h"
#include "engine/engine.h"

namespace zelk::hooks {

namespace {

// A negative count is no snapshot at all.
std::size_t SnapshotCount(std::int32_t count) { return count > 0 ? static_cast<std::size_t>(count) : 0; }

// Without SnapshotCount a count of -1 would turn into a huge size_t; with it the sequencer sees 0.
// The two launch entries convert their counts in the same way.
void SetSequencerSnapshot(Engine* e, const std::int32_t* snapshot, std::int32_t count) {
    if (e) e->GetSequencer().SetSnapshot(snapshot, SnapshotCount(count));
}

void SetUseSequencer(Engine* e, bool on) {
    if (e) e->GetSequencer().SetUseSequencer(on);
}

void RequestSequencerReload(Engine* e) {
    if (e) e->GetSequencer().RequestReload();
}

// The mask is passed on as it is, with no bits filtered out.
void MarkTracksChanged(Engine* e, std::int32_t mask) {
    if (e) e->GetSequencer().MarkTracksChanged(mask);
}

void InjectMidiMessage(Engine* e, std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (e) e->GetSequencer().InjectMidi(status, data1, data2);
}

// A null engine gives -1, so it is not mistaken for a track standing at step 0.
std::int64_t GetTrackStep(Engine* e, std::int32_t track) { return e ? e->GetSequencer().TrackStep(track) : -1; }

std::uint64_t GetTrackNotesLow(Engine* e, std::int32_t track) { return e ? e->GetSequencer().TrackNotesLow(track) : 0; }

// The notes of a track come as two 64-bit words fetched by separate calls, so the sequencer may
// move on between the low and the high half.
std::uint64_t GetTrackNotesHigh(Engine* e, std::int32_t track) {
    return e ? e->GetSequencer().TrackNotesHigh(track) : 0;
}

bool IsPlaying(Engine* e) { return e && e->GetSequencer().IsPlaying(); }
double GetSongPosition(Engine* e) { return e ? e->GetSequencer().SongPosition() : 0.0; }
double GetSequencePosition(Engine* e) { return e ? e->GetSequencer().SequencePosition() : 0.0; }
double GetBarPhase(Engine* e) { return e ? e->GetSequencer().BarPhase() : 0.0; }
// Falls back to 4.0 where the other position read-outs use 0.0, so a caller that divides by the
// bar length does not divide by zero when there is no engine.
double GetBeatsPerBar(Engine* e) { return e ? e->GetSequencer().BeatsPerBar() : 4.0; }

void ScheduleLaunch(Engine* e, const std::int32_t* snapshot, std::int32_t count, double beat) {
    if (e) e->GetSequencer().ScheduleLaunch(snapshot, SnapshotCount(count), beat);
}

// Differs from ScheduleLaunch only in naming a track; the beat and the track go on unchecked.
void ScheduleTrackLaunch(Engine* e, const std::int32_t* snapshot, std::int32_t count, double beat, std::int32_t track) {
    if (e) e->GetSequencer().ScheduleTrackLaunch(snapshot, SnapshotCount(count), beat, track);
}

// Takes no track number, so the caller cannot pick out one track's launch to cancel.
void CancelTrackLaunch(Engine* e) {
    if (e) e->GetSequencer().CancelTrackLaunch();
}

// The flag goes both ways: true asks for a resync and false is passed on through the same call.
// IsResyncPending reads the state back.
void RequestResync(Engine* e, bool on) {
    if (e) e->GetSequencer().RequestResync(on);
}

bool IsResyncPending(Engine* e) { return e && e->GetSequencer().IsResyncPending(); }

void SetActiveTrackCount(Engine* e, std::int32_t count) {
    if (e) e->GetSequencer().SetActiveTrackCount(count);
}

// Here count stays signed and is passed on as given, without the conversion used for snapshots.
void SetTrackOutputOffsets(Engine* e, const std::int32_t* offsetsMs, std::int32_t count) {
    if (e) e->GetSequencer().SetTrackOutputOffsets(offsetsMs, count);
}

// Unreadable text leaves the scene slots as they are.
void LoadSequencerDocument(Engine* e, const char* bytes, std::int32_t length) {
    if (!e) return;
    // A local set is filled first and applied only after the parse has succeeded, so a failed
    // parse never reaches the engine.
    SceneSnapshotSet set;
    // A negative length becomes 0, which ParseSceneSnapshots refuses, as it does null bytes.
    if (ParseSceneSnapshots(bytes, length > 0 ? static_cast<std::size_t>(length) : 0, set))
        ApplySceneSnapshots(*e, set);
}

}  // namespace

// Sets the 21 sequencer entries. Loading a document belongs here, while popSceneLaunch is set with
// the document hooks because it is answered by the engine itself and not by its sequencer.
void FillSequencerHooks(EngineHooks& h) {
    h.setSequencerSnapshot = SetSequencerSnapshot;
    h.setUseSequencer = SetUseSequencer;
    h.requestSequencerReload = RequestSequencerReload;
    h.markTracksChanged = MarkTracksChanged;
    h.injectMidiMessage = InjectMidiMessage;
    h.getTrackStep = GetTrackStep;
    h.getTrackNotesLow = GetTrackNotesLow;
    h.getTrackNotesHigh = GetTrackNotesHigh;
    h.isPlaying = IsPlaying;
    h.getSongPosition = GetSongPosition;
    h.getSequencePosition = GetSequencePosition;
    h.getBarPhase = GetBarPhase;
    h.getBeatsPerBar = GetBeatsPerBar;
    h.scheduleLaunch = ScheduleLaunch;
    h.scheduleTrackLaunch = ScheduleTrackLaunch;
    h.cancelTrackLaunch = CancelTrackLaunch;
    h.requestResync = RequestResync;
    h.isResyncPending = IsResyncPending;
    h.setActiveTrackCount = SetActiveTrackCount;
    h.setTrackOutputOffsets = SetTrackOutputOffsets;
    h.loadSequencerDocument = LoadSequencerDocument;
}

}  // namespace zelk::hooks
