// Hook entries that hand settings, samples, pad notes and audition commands
// to the sampler and read its words back.
#include "engine/control/engine_hooks_fill.h"
#include "engine/engine.h"

namespace zelk::hooks {

namespace {

constexpr unsigned kSlots = 6;

// A negative slot turns into a very large unsigned number, so one comparison rejects both -1 and
// 6.
bool IsSlot(std::int32_t slot) { return static_cast<std::uint32_t>(slot) < kSlots; }

void SetSlotSample(Engine* e, std::int32_t slot, const float* samples, std::int32_t count, double rate) {
    // Written as !(rate > 0.0) so that NaN is refused too; rate <= 0.0 is false for NaN and would
    // let it through. A refused call publishes nothing, so null samples or a zero count cannot be
    // used to clear a slot.
    if (!e || !IsSlot(slot) || !samples || count <= 0 || !(rate > 0.0)) return;
    e->GetSampler().PublishSlotSample(slot, samples, count, rate);
}

// Only the pointers are checked here; count goes on to the sampler as given.
void SetSamplerParams(Engine* e, const std::int32_t* block, std::int32_t count) {
    if (e && block) e->GetSampler().PublishParamBlock(block, count);
}

void SetMidiMappings(Engine* e, const std::int32_t* controllers, std::int32_t count) {
    if (e && controllers) e->GetSampler().PublishMidiMappings(controllers, count);
}

// Press and release use the same push with a different flag. False covers a null engine, a slot
// outside 0..5 and a push that did not succeed, and the caller cannot tell these apart.
bool NoteOn(Engine* e, std::int32_t slot, std::int32_t note) {
    return e && IsSlot(slot) && e->GetSampler().PushPadNote(slot, note, true);
}

bool NoteOff(Engine* e, std::int32_t slot, std::int32_t note) {
    return e && IsSlot(slot) && e->GetSampler().PushPadNote(slot, note, false);
}

// Only the slot is checked; the frame range and the gain are passed on unchanged.
void StartAudition(Engine* e, std::int32_t slot, std::int32_t start, std::int32_t end, std::int32_t gainDb) {
    if (e && IsSlot(slot)) e->GetSampler().StartAudition(slot, start, end, gainDb);
}

void StopAudition(Engine* e) {
    if (e) e->GetSampler().StopAudition();
}

// The table carries a whole number, which is widened to float here without scaling: 80 arrives as
// 80.0.
void SetAuditionVolume(Engine* e, std::int32_t volume) {
    if (e) e->GetSampler().SetAuditionVolume(static_cast<float>(volume));
}

void SetBypassIndividualOuts(Engine* e, bool bypass) {
    if (e) e->GetSampler().SetBypassIndividualOuts(bypass);
}

void ResetPitchBend(Engine* e) {
    if (e) e->GetSampler().RequestPitchBendReset();
}

// Unchecked: 0..15 re-channels host events, anything else keeps them.
void SetInputChannelOverride(Engine* e, std::int32_t channel) {
    if (e) e->SetInputChannelOverride(channel);
}

std::int32_t TakeSlotActivity(Engine* e) {
    return e ? static_cast<std::int32_t>(e->GetSampler().TakeSlotActivity()) : 0;
}

// A null engine gives kNoParameterChange instead of 0, so a caller that tests for that value needs
// no separate engine check.
std::uint32_t PopParameterChange(Engine* e) { return e ? e->GetSampler().PopParameterChange() : kNoParameterChange; }

std::int32_t GetLastControlChange(Engine* e) {
    return e ? static_cast<std::int32_t>(e->GetSampler().LastControlChange()) : 0;
}

// A bad slot reads as 0, the same as no modulation; target is not checked here.
std::int32_t GetSlotModulation(Engine* e, std::int32_t slot, std::int32_t target) {
    return (e && IsSlot(slot)) ? e->GetSampler().SlotModulation(slot, target) : 0;
}

}  // namespace

// The functions above are local to this file, so code elsewhere reaches them only through the
// pointers set here.
void FillSamplerHooks(EngineHooks& h) {
    h.setSlotSample = SetSlotSample;
    h.setSamplerParams = SetSamplerParams;
    h.setMidiMappings = SetMidiMappings;
    h.noteOn = NoteOn;
    h.noteOff = NoteOff;
    h.startAudition = StartAudition;
    h.stopAudition = StopAudition;
    h.setAuditionVolume = SetAuditionVolume;
    h.setBypassIndividualOuts = SetBypassIndividualOuts;
    h.resetPitchBend = ResetPitchBend;
    h.setInputChannelOverride = SetInputChannelOverride;
    h.takeSlotActivity = TakeSlotActivity;
    h.popParameterChange = PopParameterChange;
    h.getLastControlChange = GetLastControlChange;
    h.getSlotModulation = GetSlotModulation;
}

}  // namespace zelk::hooks
