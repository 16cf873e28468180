// Hook entries of the recorder: its settings and commands, the input meter
// and the finished take.
#include "engine/control/engine_hooks_fill.h"
#include "engine/engine.h"

namespace zelk::hooks {

namespace {

// The unsigned cast folds both bounds into one test: -1 becomes 4294967295 and fails, as 6 does,
// while 0..5 pass.
bool IsSlot(std::int32_t slot) { return static_cast<std::uint32_t>(slot) < 6u; }

void SetRecordingInput(Engine* e, std::int32_t mode, std::int32_t inputLevel, std::int32_t monitorLevel) {
    if (e) e->GetSampler().SetRecordingInput(mode, inputLevel, monitorLevel);
}

// Start and stop go through the same push and differ only in the flag. The checks run left to
// right, so the sampler is reached only with an engine and a slot in range.
bool StartRecording(Engine* e, std::int32_t slot) {
    return e && IsSlot(slot) && e->GetSampler().PushRecordCommand(slot, true);
}

bool StopRecording(Engine* e, std::int32_t slot) {
    return e && IsSlot(slot) && e->GetSampler().PushRecordCommand(slot, false);
}

// A null engine reads as the meter's floor, because 0 on a decibel scale would look like a strong
// signal.
float GetInputLevel(Engine* e) { return e ? e->GetSampler().InputLevel() : kMeterFloorDb; }

std::int32_t TakeRecording(Engine* e) { return e ? e->GetSampler().TakeRecording() : -1; }

std::int32_t GetRecordingLength(Engine* e) { return e ? e->GetSampler().RecordingLength() : 0; }

std::int32_t CopyRecording(Engine* e, std::int16_t* destination, std::int32_t maximum) {
    // Refused here, so the sampler is never asked to copy to a null destination or with no room.
    if (!e || !destination || maximum <= 0) return 0;
    return e->GetSampler().CopyRecording(destination, maximum);
}

void ReleaseRecording(Engine* e) {
    if (e) e->GetSampler().ReleaseRecording();
}

// The same for each engine, hence the unused parameter and no null check.
std::int32_t GetMaxRecordingFrames(Engine*) { return kMaxRecordingFrames; }

}  // namespace

void FillRecorderHooks(EngineHooks& h) {
    h.setRecordingInput = SetRecordingInput;
    h.startRecording = StartRecording;
    h.stopRecording = StopRecording;
    h.getInputLevel = GetInputLevel;
    h.takeRecording = TakeRecording;
    h.getRecordingLength = GetRecordingLength;
    h.copyRecording = CopyRecording;
    h.releaseRecording = ReleaseRecording;
    h.getMaxRecordingFrames = GetMaxRecordingFrames;
}

}  // namespace zelk::hooks
