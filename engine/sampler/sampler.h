// The six-slot sampler: settings, samples and voices of each slot, the
// hand-overs from the editor and the note handling of the audio thread.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/records/param_block_layout.h"
#include "document/records/slot_params.h"
#include "engine/engine_rings.h"
#include "engine/event_list.h"
#include "engine/mailbox.h"
#include "engine/sample_buffer.h"
#include "engine/sampler/host_slot_values.h"
#include "engine/sampler/lfo.h"
#include "engine/sampler/record_settings.h"
#include "engine/sampler/recorder.h"
#include "engine/sampler/sampler_limits.h"
#include "engine/sampler/sampler_voice.h"
#include "engine/sampler/slot_control.h"
#include "engine/sampler/slot_settings.h"
#include "engine/sampler/slot_voice_table.h"
#include "engine/sampler/voice_bank.h"
#include "engine/shared_words.h"

namespace zelk {

using MidiMappings = std::array<std::int32_t, kSlotParamCount>;

// Where one slot's sample is read from while it plays.
struct SlotSample {
    const float* samples = nullptr;
    std::int32_t count = 0;
    double sampleRate = 0.0;
    bool Playable() const noexcept { return samples != nullptr && count > 0 && sampleRate > 0.0; }
};

struct LearnedControllerRow {
    std::uint64_t counter = 0;
    std::int32_t value = 0;
    std::int32_t channel = 0;
    bool present = false;
};

struct AutomationRow {
    std::uint64_t counter = 0;
    std::int32_t value = 0;
    bool present = false;
};

// Per voice, what a note start fixes for the gains applied every render.
struct VoiceNoteValues {
    std::int32_t spreadOffset = 0;
    float velocityCurve = 1.0f;
    float normalisedVelocity = 1.0f;
};

// A stretch of a slot's raw sample played on the main output.
struct AuditionState {
    bool active = false;
    std::int32_t slot = 0;
    std::int32_t startFrame = 0;
    std::int32_t endFrame = 0;
    float gain = 0.70710677f;
    float volume = 1.0f;
    double position = 0.0;
};

// One stereo output; right is left again for a one-channel bus.
struct OutputBus {
    float* left = nullptr;
    float* right = nullptr;
};

// The sequencer's lane moves carry the target in the controller number.
std::optional<int> DecodeModulationValue(int controller, int value) noexcept;

class Sampler {
public:
    Sampler();
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;

    // Lifecycle, on the main thread while audio is stopped.
    void SetMaxBlockLength(int frames);
    int MaxBlockLength() const { return maxBlock_; }
    void Prepare(double sampleRate);
    void Reset();
    void SetChannelTargetMasks(const std::uint16_t* masks) { channelTargetMasks_ = masks; }
    // Where the engine publishes the host's playing state each block.
    std::atomic<std::int32_t>& TransportCell() { return transportPlaying_; }
    // Takes a change of the transport cell: a stop silences every voice.
    // The engine calls it before the block's events reach the sampler, so a
    // note at the start of a stopping block still plays.
    void ApplyTransport() noexcept;

    // Editor side of the hand-overs; false when refused.
    bool PublishSlotSample(int slot, const float* samples, int count, double sampleRate);
    // The slot plays nothing from the next render on.
    bool PublishEmptySlotSample(int slot);
    bool PublishParamBlock(const std::int32_t* block, int count);
    bool PublishMidiMappings(const std::int32_t* ccs, int count);
    std::uint32_t PopParameterChange() noexcept { return zelk::PopParameterChange(parameterChanges_); }
    std::uint32_t LastControlChange() const noexcept { return lastController_.Load(); }
    void RequestPitchBendReset() noexcept { pitchBendReset_.Raise(); }
    // The scene a learned controller asked for, or -1.
    std::int32_t PopSceneCommand() noexcept { return zelk::PopSceneCommand(sceneCommands_); }
    std::int32_t SlotModulation(int slot, int target) const noexcept;
    // The values the audio side holds apart from the last parameter block.
    SlotValueChanges HostChangedValues() const noexcept { return hostValues_.Read(); }

    // Editor side of pads, audition, bypass, activity and the recorder.
    // Pad notes: false for a slot above 5 or a full ring; notes clamp to 0..127.
    bool PushPadNote(int slot, int note, bool on) noexcept { return zelk::PushPadNote(padNotes_, slot, note, on); }
    void StartAudition(int slot, int startFrame, int endFrame, int gainDb);
    void StopAudition();
    // Volume 0..100; returns the stored 0..1 factor.
    float SetAuditionVolume(float volume) noexcept;
    bool SetBypassIndividualOuts(bool bypass) noexcept;
    std::uint32_t TakeSlotActivity() noexcept { return activity_.Take(); }
    void SetRecordingInput(int mode, int inputLevel, int monitorLevel) noexcept;
    // A start also hands over the storage its take will need.
    bool PushRecordCommand(int slot, bool start) {
        if (start) ProvideTakeStorage();
        return zelk::PushRecordCommand(recordCommands_, slot, start);
    }
    // The input meter in dB, -96..12.
    float InputLevel() const noexcept { return recordSettings_.meterDb.load(std::memory_order_relaxed); }
    const RecordSettings& Recording() const noexcept { return recordSettings_; }
    // Claims the offered take: its slot, or -1 when one is claimed or none is offered.
    int TakeRecording() noexcept;
    int RecordingLength() const noexcept;
    int CopyRecording(std::int16_t* destination, int maximum) const noexcept;
    void ReleaseRecording() noexcept { takes_.Release(); }
    static constexpr int MaxRecordingFrames() noexcept { return kMaxRecordingFrames; }

    // One render (audio thread): input channel or null, the flat list of
    // output channel pointers (two per bus, null where missing), frames.
    void Render(const float* input, float* const* outputs, int count, int frames) noexcept;
    // The same for frames starting at offset into every given channel.
    void RenderRange(const float* input, float* const* outputs, int count, int offset, int frames) noexcept;
    void RenderSlots(const OutputBus* busses, int busCount, int frames, bool toMain) noexcept;

    // Start of every render, audio thread: counter, transport, bends, target
    // masks and the hand-overs, in that order. Inside a block the hand-overs
    // were taken by BeginBlock and wait for the next block.
    void BeginRender(int frames) noexcept;
    // Around one host block: the hand-overs are taken once, before any of
    // the block's events, so an event at offset 0 meets what they install.
    void BeginBlock() noexcept;
    void EndBlock() noexcept { inBlock_ = false; }
    void TakeHandOvers() noexcept;
    void TakeSlotSamples() noexcept;
    void ApplyParamBlock() noexcept;
    void ApplyMidiMappings() noexcept;
    void ApplySequencerTargetMasks(const std::uint16_t* masks) noexcept;

    // Adds slot s's voices for frames samples into left and right; a slot
    // that is muted or not soloed fades out and its voices stop.
    void RenderSlot(int slot, float* left, float* right, int frames) noexcept;
    void RenderSlotVoices(int slot, float* left, float* right, int frames) noexcept;
    // How the voices render; every path gives the same samples.
    void SetVoicePath(VoicePath path) noexcept { bank_.SetPath(path); }
    VoicePath VoicePathInUse() const noexcept { return bank_.Path(); }

    // Events between sub-blocks.
    void HandleMidi(const MidiVoiceMessage& m, bool fromHost) noexcept;
    void SetModulation(int channel, int target, int value) noexcept;
    void SetSlotParamFromAudio(int slot, int slotParam, int value) noexcept;
    void NoteOn(int channel, int note, int velocity) noexcept;
    void NoteOff(int channel, int note) noexcept;
    void ReleaseNote(int channel, int note) noexcept;
    void StartSlotNote(int slot, int note, int velocity, int channel) noexcept;
    // Whether slot s plays note n arriving on channel c.
    bool SlotAnswersNote(int slot, int channel, int note) const noexcept;
    void KillChannelVoices(int channel) noexcept;
    void AllNotesOff(int channel) noexcept;
    void AllSoundOff(int channel) noexcept;
    void SetSustain(int channel, bool on) noexcept;
    void SetPitchBend(int channel, double bend) noexcept;
    double SlotBendRatio(int slot) const noexcept;

    // Audio thread, steps of a render.
    void DrainPadNotes() noexcept;
    void StartPadNote(int slot, int note) noexcept;
    void ReleasePadNote(int slot, int note) noexcept;
    void SetPadHeld(int slot, int note, bool held) noexcept;
    void TakeAudition() noexcept;
    void MixAudition(float* left, float* right, int frames) noexcept;
    void DrainRecordCommands() noexcept;
    void StartRecording(int slot) noexcept;
    void RecordInput(float x) noexcept;
    // input[0..frames) times gain into the running take.
    void RecordBlock(const float* input, float gain, int frames) noexcept;
    void FinishRecording() noexcept;
    std::uint32_t SlotActivity() const noexcept;

    void ResetSlotVoices(int slot) noexcept;
    void ResetAllVoices() noexcept;
    bool IsSlotAudible(int slot) const noexcept;
    double SlotPitchRatio(const SlotSettings& e, int note) const noexcept;

    // Read by tests.
    const SamplerSettings& Settings() const noexcept { return settings_; }
    const SlotSample& CurrentSample(int slot) const noexcept { return samples_[slot]; }
    const SamplerVoice& Voice(int slot, int v) const noexcept { return voices_[slot][v]; }
    const SlotVoiceTable& VoiceTable(int slot) const noexcept { return tables_[slot]; }
    const VoiceNoteValues& NoteValues(int slot, int v) const noexcept { return noteValues_[slot][v]; }
    std::uint16_t HeldMask(int note) const noexcept { return heldMask_[note]; }
    std::int32_t HeldCount(int channel) const noexcept { return heldCount_[channel]; }
    bool Sustain(int channel) const noexcept { return sustain_[channel]; }
    const MidiMappings& Mappings() const noexcept { return mappings_; }
    const AuditionState& Audition() const noexcept { return audition_; }
    const Recorder& GetRecorder() const noexcept { return recorder_; }
    bool PadHeld(int slot, int note) const noexcept { return padHeld_[slot][note]; }

private:
    void StoreSettings(const SamplerSettings& s) noexcept;
    void ReapplyLearnedControllers() noexcept;
    void ReapplyAutomation() noexcept;
    void PostParameterChange(int slot, int slotParam, int value) noexcept;
    void CaptureLearnedController(int channel, int controller, int value) noexcept;
    void ApplyLearnedController(int channel, int controller, int value) noexcept;
    void HandleControlChange(int channel, int controller, int value, bool fromHost) noexcept;
    void MarkNoteHeld(int channel, int note) noexcept;
    void ClearNoteHeld(int channel, int note) noexcept;
    void SilenceVoice(int slot, int v) noexcept;
    bool TryLegatoGlide(int slot, const SlotSettings& e, int note, int channel, double rate) noexcept;
    double RandomUnit() noexcept;
    bool WithinHoldWindow(std::uint64_t counter) const noexcept;
    void RefreshVoice(int slot, int v, const SlotControl& control, const SampleRegion& region,
                      double bendRatio) noexcept;
    void InstallSample(int slot, std::unique_ptr<SampleBuffer> buffer) noexcept;
    void StopRecorderWithoutTake() noexcept;
    void RenderInputStage(const float* input, const OutputBus* busses, int busCount, int mode, float gain,
                          float monitor, int frames, float& peak) noexcept;
    void RecordOwnOutput(const float* left, float gain, int frames, float& peak) noexcept;
    void UpdateMeter(int mode, float peak) noexcept;
    float MasterGain() noexcept;
    float* ScratchPair(int frames) noexcept;
    void RenderSlotFading(int slot, float* left, float* right, int frames, float target) noexcept;
    void ProvideTakeStorage();
    const LfoPoint* SlotLfoFrame(int slot, const SlotControl& control, int frames, bool anyActive,
                                 std::uint32_t members) noexcept;
    // A slot's control for this render and the mask of its voices refreshed.
    struct SlotQueue {
        const SlotControl* control = nullptr;
        std::uint32_t voices = 0;
    };
    bool SameSlotLfo(int a, const SlotControl& ca, int b, const SlotControl& cb) const noexcept;
    void SlotLfoFrames(const SlotQueue* queues, int frames, const LfoPoint** lfo) noexcept;
    // Refreshes slot s's sounding voices and queues them into the bank;
    // returns the mask of the voices queued.
    std::uint32_t QueueSlotVoices(int slot, float* left, float* right, int frames) noexcept;
    SlotQueue RefreshSlotVoices(int slot, int frames) noexcept;
    void FreeEndedVoices(int slot, std::uint32_t queued) noexcept;
    bool SlotGateOpen(int slot) noexcept;
    bool SlotGateOpen(int slot, bool audible) noexcept;
    std::uint32_t AudibleSlots() const noexcept;  // bit s: IsSlotAudible(s)
    struct StereoOut {
        float* left;
        float* right;
    };
    StereoOut SlotOutput(int slot, const OutputBus* busses, int busCount, int frames, bool main) noexcept;
    void RenderSlotsOneByOne(const OutputBus* busses, int busCount, int frames, bool main) noexcept;
    void MixAuditionInto(const OutputBus* busses, int frames) noexcept;

    double sampleRate_ = kDefaultSampleRate;
    bool preparedOnce_ = false;
    int maxBlock_ = kDefaultMaxBlockLength;
    std::atomic<std::int32_t> transportPlaying_{0};
    std::int32_t lastTransport_ = 0;
    SamplerSettings settings_{};
    std::uint64_t settingsEdits_ = 1;  // moves on with every write of a slot's settings or offsets
    std::array<SlotSample, kSlotCount> samples_{};
    std::array<SlotVoiceTable, kSlotCount> tables_{};
    std::array<bool, kSlotCount> spreadToggle_{};
    std::array<std::array<VoiceNoteValues, kVoicesPerSlot>, kSlotCount> noteValues_{};
    std::array<std::array<SamplerVoice, kVoicesPerSlot>, kSlotCount> voices_{};
    std::array<SlotControlCache, kSlotCount> controls_{};
    std::array<std::array<VoiceGainCache, kVoicesPerSlot>, kSlotCount> voiceGains_{};
    // The slot values a voice's filter and LFO last took, and on which path.
    struct ControlTaken {
        std::uint64_t generation = 0;
        VoicePath path = VoicePath::kPerVoice;
    };
    std::array<std::array<ControlTaken, kVoicesPerSlot>, kSlotCount> controlTaken_{};
    // What a voice's last refresh was made from.
    struct RefreshKey {
        std::uint64_t generation = 0;
        std::uint64_t stamp = 0;
        std::uint64_t bend = 0;  // the ratio's bits
        std::int32_t loopPm = -1;
        VoicePath path = VoicePath::kPerVoice;
        bool operator==(const RefreshKey&) const = default;
    };
    std::array<std::array<RefreshKey, kVoicesPerSlot>, kSlotCount> refreshed_{};
    std::array<double, kMidiChannelCount> pitchBend_{};
    double lastBend_ = 0.0;
    std::array<ModulationOffsets, kSlotCount> modulation_{};
    // What the editor reads of modulation_, written with it.
    std::array<std::array<std::atomic<std::int32_t>, kModulationTargetCount>, kSlotCount> modulationShown_{};
    // Every write of one slot setting goes here, so the edit count moves.
    bool EditSlotSetting(int slot, int slotParam, int value) noexcept {
        ++settingsEdits_;
        return SetSlotSetting(settings_.slots[slot], slotParam, value);
    }
    void SetModulationOffset(int slot, int index, std::int32_t value) noexcept {
        if (modulation_[slot][index] != value) ++settingsEdits_;
        modulation_[slot][index] = value;
        modulationShown_[slot][index].store(value, std::memory_order_relaxed);
    }
    std::array<std::uint16_t, kMidiNoteCount> heldMask_{};
    std::array<std::int32_t, kMidiChannelCount> heldCount_{};
    std::array<bool, kMidiChannelCount> sustain_{};
    std::array<std::uint16_t, kMidiNoteCount> sustainedMask_{};
    std::array<std::array<bool, kMidiNoteCount>, kSlotCount> padHeld_{};
    std::array<std::int32_t, kSlotCount> padHeldCount_{};  // the trues in padHeld_[s]
    std::int32_t masterDb_ = 0;
    float masterGain_ = 1.0f;  // 10^(masterDb_ / 20)
    std::array<double, kSlotCount> lfoPhase_{};
    std::array<std::vector<LfoPoint>, kSlotCount> lfoBuffers_;
    double renderRate_ = kDefaultSampleRate;
    std::uint64_t stampCounter_ = 0;
    std::uint32_t random_ = 1;
    MidiMappings mappings_{};
    std::array<LearnedControllerRow, kSlotParamCount> learned_{};
    std::array<std::array<AutomationRow, kSlotParamCount>, kSlotCount> automation_{};
    std::uint64_t sampleCounter_ = 0;
    LastControllerWord lastController_;
    ParameterChangeRing parameterChanges_;
    HostSlotValues hostValues_;
    SceneCommandRing sceneCommands_;
    std::array<Mailbox<SampleBuffer>, kSlotCount> sampleMailboxes_;
    Mailbox<EngineParamBlock> paramMailbox_;
    Mailbox<MidiMappings> mappingsMailbox_;
    PitchBendResetCounter pitchBendReset_;
    const std::uint16_t* channelTargetMasks_ = nullptr;
    std::array<std::unique_ptr<SampleBuffer>, kSlotCount> currentBuffers_;
    RecordSettings recordSettings_;
    std::atomic<float> auditionVolume_{1.0f};
    std::atomic<bool> bypassShared_{false};
    AuditionState audition_;
    Mailbox<AuditionCommand> auditionMailbox_;
    PadNoteRing padNotes_;
    RecordCommandRing recordCommands_;
    zelk::SlotActivity activity_;
    Recorder recorder_;
    OfferMailbox<RecordedTake> takes_;
    std::vector<float> scratch_;      // two halves of a slot whose bus is missing
    std::vector<float> fadeScratch_;  // two halves of a fading slot
    // Per slot, the gain of the mute and solo fade: 1 open, 0 closed.
    std::array<float, kSlotCount> slotGate_{};
    bool inBlock_ = false;
    // Storage for the next finished takes, made on the main thread with each
    // start, so that finishing a take never allocates: two, for a start
    // that finishes the running take.
    static constexpr int kTakeStorageSets = 2;
    std::array<Mailbox<SampleBuffer>, kTakeStorageSets> takeBufferStorage_;
    std::array<Mailbox<RecordedTake>, kTakeStorageSets> takeStorage_;
    VoiceBank bank_;
};

}  // namespace zelk
