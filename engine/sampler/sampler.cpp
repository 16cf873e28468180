/*
 * Keeps the sampler's settings, samples and voice resets consistent while an editor and an audio
 * thread both change them. The editor side copies its data into mailboxes; the audio side takes
 * them at the start of a block or render, installs them and parks the old storage for the editor
 * to free. A new parameter block replaces the settings as a whole, after which recent controller
 * and automation values are put back on top. Values changed on the audio side are recorded and
 * posted back, and settingsEdits_ moves with each write of slot settings.
 */
#include "engine/sampler/sampler.h"

#include <algorithm>
#include <cmath>

#include "engine/sampler/sound_math.h"

namespace zelk {

namespace {

// Slot i listens on channel i + 1 and answers key 60 + i.
SamplerSettings FirstActivationSettings() {
    SamplerSettings s;
    for (int i = 0; i < kSlotCount; ++i) {
        s.slots[i].channel = i + 1;
        s.slots[i].key = 60 + i;
    }
    return s;
}

// The unsigned cast turns a negative slot into a huge number, so one comparison rejects both ends
// of the range.
bool IsSlot(int slot) noexcept { return static_cast<unsigned>(slot) < static_cast<unsigned>(kSlotCount); }

}  // namespace

Sampler::Sampler() {
    // The member's own initialiser leaves the gates at 0, which is closed, so they are opened
    // here.
    slotGate_.fill(1.0f);
    SetMaxBlockLength(kDefaultMaxBlockLength);
}

// Buffers grow but never shrink, and a length below the default still gets the default size. The
// two scratch vectors need twice the length because each holds a left and a right half.
void Sampler::SetMaxBlockLength(int frames) {
    maxBlock_ = frames;
    // Sized here so that renders up to this length never grow them.
    const auto n = static_cast<std::size_t>(std::max(frames, kDefaultMaxBlockLength));
    for (auto& b : lfoBuffers_)
        if (b.size() < n) b.resize(n);
    if (scratch_.size() < 2 * n) scratch_.resize(2 * n);
    if (fadeScratch_.size() < 2 * n) fadeScratch_.resize(2 * n);
}

void Sampler::Prepare(double sampleRate) {
    sampleRate_ = sampleRate;
    // sampleRate_ keeps the value as given, while renderRate_ falls back to the default, so time
    // windows computed from it never collapse to zero.
    renderRate_ = sampleRate > 0.0 ? sampleRate : kDefaultSampleRate;
    parameterChanges_.Clear();
    sceneCommands_.Clear();
    padNotes_.Clear();
    recordCommands_.Clear();
    auditionMailbox_.FreePending();
    auditionMailbox_.FreeRetired();
    audition_.active = false;
    takes_.FreeAll();
    StopRecorderWithoutTake();
    recorder_.Reserve();
    recordSettings_.meterDb.store(kMeterFloorDb, std::memory_order_relaxed);
    activity_.Reset();
    transportPlaying_.store(0, std::memory_order_relaxed);
    lastTransport_ = 0;
    // The starting settings are stored at the first call alone; a later Prepare, for instance
    // after a rate change, keeps the settings in use.
    if (!preparedOnce_) {
        preparedOnce_ = true;
        StoreSettings(FirstActivationSettings());
    }
}

void Sampler::Reset() {
    audition_.active = false;
    ResetAllVoices();
    sustain_.fill(false);
    padNotes_.Clear();
    recordCommands_.Clear();
    activity_.Reset();
    StopRecorderWithoutTake();
    // The sample, block and mapping mailboxes get no FreePending here, unlike the audition
    // mailbox, and the settings and installed samples stay as they are.
    for (auto& m : sampleMailboxes_) m.FreeRetired();
    paramMailbox_.FreeRetired();
    mappingsMailbox_.FreeRetired();
    for (auto& m : takeBufferStorage_) m.FreeRetired();
    for (auto& m : takeStorage_) m.FreeRetired();
    auditionMailbox_.FreePending();
    auditionMailbox_.FreeRetired();
    takes_.FreeAll();
}

bool Sampler::PublishSlotSample(int slot, const float* samples, int count, double sampleRate) {
    // Written as a negated comparison so that a NaN rate is refused too.
    if (!IsSlot(slot) || samples == nullptr || count <= 0 || !(sampleRate > 0.0)) return false;
    auto buffer = std::make_unique<SampleBuffer>();
    buffer->samples.assign(samples, samples + count);
    buffer->sampleRate = sampleRate;
    sampleMailboxes_[slot].Publish(std::move(buffer));
    return true;
}

bool Sampler::PublishEmptySlotSample(int slot) {
    if (!IsSlot(slot)) return false;
    // An empty buffer is published instead of a null one, since TakeSlotSamples reads null as
    // nothing new. Its count of 0 makes the slot unplayable whatever the rate.
    auto buffer = std::make_unique<SampleBuffer>();
    buffer->sampleRate = kDefaultSampleRate;
    sampleMailboxes_[slot].Publish(std::move(buffer));
    return true;
}

bool Sampler::PublishParamBlock(const std::int32_t* block, int count) {
    if (block == nullptr || count != kEngineParamBlockSize) return false;
    auto copy = std::make_unique<EngineParamBlock>();
    std::copy(block, block + kEngineParamBlockSize, copy->begin());
    // The new block is what a save writes until the audio side departs from it.
    hostValues_.Clear();
    // Must follow the clear: the audio side may take the block at once and record re-applied
    // values, which a later clear would wipe.
    paramMailbox_.Publish(std::move(copy));
    return true;
}

bool Sampler::PublishMidiMappings(const std::int32_t* ccs, int count) {
    if (ccs == nullptr || count != kSlotParamCount) return false;
    auto copy = std::make_unique<MidiMappings>();
    std::copy(ccs, ccs + kSlotParamCount, copy->begin());
    mappingsMailbox_.Publish(std::move(copy));
    return true;
}

std::int32_t Sampler::SlotModulation(int slot, int target) const noexcept {
    // Targets count from 1, so target 1 is read from index 0. The value comes from the atomic
    // copy, as modulation_ itself belongs to the audio side.
    if (!IsSlot(slot) || target < 1 || target > kModulationTargetCount) return 0;
    return modulationShown_[slot][target - 1].load(std::memory_order_relaxed);
}

void Sampler::ApplyTransport() noexcept {
    const std::int32_t playing = transportPlaying_.load(std::memory_order_relaxed);
    // Acts on a change only, so the second call from BeginRender in the same block finds nothing
    // new and leaves notes started in between alone.
    if (playing != lastTransport_) {
        lastTransport_ = playing;
        if (playing == 0) ResetAllVoices();
    }
}

void Sampler::BeginRender(int frames) noexcept {
    // The counter moves before the hand-overs, so hold windows are measured against the end of
    // this render. A negative length counts as 0, since the unsigned cast would make it enormous.
    sampleCounter_ += static_cast<std::uint64_t>(std::max(frames, 0));
    ApplyTransport();
    if (pitchBendReset_.Consume()) {
        pitchBend_.fill(0.0);
        lastBend_ = 0.0;
    }
    if (channelTargetMasks_ != nullptr) ApplySequencerTargetMasks(channelTargetMasks_);
    if (!inBlock_) TakeHandOvers();
}

void Sampler::BeginBlock() noexcept {
    TakeHandOvers();
    inBlock_ = true;
}

// The order matters. Installing a sample resets the slot's region to its full length, so a
// parameter block taken in the same pass must come later to have the last word. Mappings come last
// because they forget the learned rows that the block's re-apply step still needs.
void Sampler::TakeHandOvers() noexcept {
    TakeSlotSamples();
    ApplyParamBlock();
    ApplyMidiMappings();
}

void Sampler::TakeSlotSamples() noexcept {
    for (int s = 0; s < kSlotCount; ++s) {
        std::unique_ptr<SampleBuffer> buffer = sampleMailboxes_[s].Take();
        if (buffer) InstallSample(s, std::move(buffer));
    }
}

// The slot's voices and its audition stop; the replaced sample is parked
// so that the editor frees it.
void Sampler::InstallSample(int s, std::unique_ptr<SampleBuffer> buffer) noexcept {
    // Voices and audition stop before samples_ is repointed, so none of them carries a position
    // from the old sample into the new one.
    ResetSlotVoices(s);
    if (audition_.slot == s) audition_.active = false;
    const auto count = static_cast<std::int32_t>(buffer->samples.size());
    // The pointer stays valid after the swap below, which moves ownership of the buffer but not
    // its sample storage.
    samples_[s] = SlotSample{buffer->samples.data(), count, buffer->sampleRate};
    SlotSettings& slot = settings_.slots[s];
    // Counted by hand because the region fields are written directly, not through EditSlotSetting.
    ++settingsEdits_;
    slot.sample_length_smpl = std::max(count, 0);
    slot.sample_start_smpl = 0;
    slot.sample_end_smpl = slot.sample_length_smpl;
    std::swap(buffer, currentBuffers_[s]);
    sampleMailboxes_[s].Park(buffer);  // refused only when every place is full: then freed here
}

void Sampler::ApplyParamBlock() noexcept {
    std::unique_ptr<EngineParamBlock> block = paramMailbox_.Take();
    if (!block) return;
    // Unpacked into a local first, so a block that fails to unpack leaves the current settings
    // untouched; it is parked either way.
    SamplerSettings unpacked;
    if (UnpackParamBlock(block->data(), kEngineParamBlockSize, unpacked)) {
        StoreSettings(unpacked);
        hostValues_.Clear();  // what is re-applied below is recorded again
        // Automation goes second, so where both hold a value for the same slot parameter, the
        // automation value stands.
        ReapplyLearnedControllers();
        ReapplyAutomation();
    }
    paramMailbox_.Park(block);
}

void Sampler::ApplyMidiMappings() noexcept {
    std::unique_ptr<MidiMappings> m = mappingsMailbox_.Take();
    if (!m) return;
    mappings_ = *m;
    // Rows are indexed by parameter, not by controller. ReapplyLearnedControllers checks only that
    // some controller is mapped, so a row kept here would be credited to the new one.
    for (LearnedControllerRow& row : learned_) row.present = false;
    mappingsMailbox_.Park(m);
}

void Sampler::StoreSettings(const SamplerSettings& s) noexcept {
    // The bypass switch is carried over, so storing new settings never changes it.
    const bool bypass = settings_.bypassIndividualOuts;
    ++settingsEdits_;
    settings_ = s;
    settings_.bypassIndividualOuts = bypass;
    settings_.master_output_db = std::clamp(settings_.master_output_db, -48, 12);
    for (SlotSettings& slot : settings_.slots) ClampSlotSettings(slot);
}

bool Sampler::WithinHoldWindow(std::uint64_t counter) const noexcept {
    const double window = kAutomationHoldSeconds * renderRate_;
    // The first test keeps the unsigned subtraction from wrapping. At 44100 Hz the window is 88200
    // samples, so a row stamped 1000 holds until the counter passes 89200.
    return counter <= sampleCounter_ && static_cast<double>(sampleCounter_ - counter) <= window;
}

void Sampler::PostParameterChange(int slot, int slotParam, int value) noexcept {
    // Recorded before the push, so the value is still kept for a save when the ring has no room.
    hostValues_.Record(slot, slotParam, value);
    parameterChanges_.Push(PackParameterChange(slot, slotParam, value));  // a full ring drops it
}

void Sampler::ReapplyLearnedControllers() noexcept {
    for (int j = 0; j < kSlotParamCount; ++j) {
        const LearnedControllerRow& row = learned_[j];
        if (IsSceneSlotParam(j) || !row.present || mappings_[j] <= 0 || !WithinHoldWindow(row.counter)) continue;
        const int value = MidiValueToSlotParam(j, row.value);
        // The row's channel counts from 0 and a slot's from 1, hence the + 1; several slots on one
        // channel can all take the value.
        for (int s = 0; s < kSlotCount; ++s)
            if (settings_.slots[s].channel == row.channel + 1 && EditSlotSetting(s, j, value))
                PostParameterChange(s, j, value);
    }
}

void Sampler::ReapplyAutomation() noexcept {
    for (int s = 0; s < kSlotCount; ++s) {
        for (int j = 0; j < kSlotParamCount; ++j) {
            const AutomationRow& row = automation_[s][j];
            if (IsSceneSlotParam(j) || !row.present || !WithinHoldWindow(row.counter)) continue;
            // A block that already carries the automated value needs no edit and no message to the
            // editor.
            if (SlotSettingValue(settings_.slots[s], j) == row.value) continue;
            EditSlotSetting(s, j, row.value);
            PostParameterChange(s, j, row.value);
        }
    }
}

void Sampler::SetSlotParamFromAudio(int slot, int slotParam, int value) noexcept {
    if (!IsSlot(slot) || !IsPublishedSlotParam(slotParam)) return;
    const int v = ClampSlotParamValue(slotParam, value);
    // The row is written even when the setting does not change, so a block arriving within the
    // hold window cannot undo it. It holds the clamped value, which ReapplyAutomation compares
    // with the setting.
    automation_[slot][slotParam] = AutomationRow{sampleCounter_, v, true};
    if (EditSlotSetting(slot, slotParam, v)) PostParameterChange(slot, slotParam, v);
}

void Sampler::ResetSlotVoices(int slot) noexcept {
    if (!IsSlot(slot)) return;
    padHeld_[slot].fill(false);
    // Cleared together with padHeld_, whose true entries it counts.
    padHeldCount_[slot] = 0;
    for (int v = 0; v < kVoicesPerSlot; ++v) {
        voices_[slot][v].Silence();
        noteValues_[slot][v] = VoiceNoteValues{};
    }
    tables_[slot].Clear();
    spreadToggle_[slot] = false;
    slotGate_[slot] = 1.0f;
    lfoPhase_[slot] = 0.0;
}

// Sustain pedal flags are left alone here, so they outlast a transport stop; Reset clears them
// itself. Offsets go through SetModulationOffset so that the editor's copy and the edit count
// follow.
void Sampler::ResetAllVoices() noexcept {
    heldMask_.fill(0);
    heldCount_.fill(0);
    sustainedMask_.fill(0);
    for (int s = 0; s < kSlotCount; ++s)
        for (int t = 0; t < kModulationTargetCount; ++t) SetModulationOffset(s, t, 0);
    for (int s = 0; s < kSlotCount; ++s) ResetSlotVoices(s);
}

// The range check comes first because shifting by a negative or too large slot would be undefined.
bool Sampler::IsSlotAudible(int slot) const noexcept { return IsSlot(slot) && (AudibleSlots() >> slot & 1u) != 0; }

// With any slot soloed only the soloed ones sound, else every slot not muted.
std::uint32_t Sampler::AudibleSlots() const noexcept {
    bool anySolo = false;
    for (const SlotSettings& slot : settings_.slots) anySolo = anySolo || slot.solo;
    // Solo outranks mute: a slot with both set still sounds. With slots 1 and 3 soloed the result
    // is binary 1010, or 10.
    std::uint32_t bits = 0;
    for (int s = 0; s < kSlotCount; ++s)
        if (anySolo ? settings_.slots[s].solo : !settings_.slots[s].mute) bits |= 1u << s;
    return bits;
}

double Sampler::SlotPitchRatio(const SlotSettings& e, int note) const noexcept {
    return PitchRatio(note, e.root_key, e.coarse, e.octave, e.fine, settings_.mode == 0);
}

}  // namespace zelk
