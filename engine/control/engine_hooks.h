// The table through which everything outside the audio path drives and
// reads the Engine: the engine pointer, then 56 plain function pointers in
// a fixed order, each taking that pointer first. Nothing in it is owned.
#pragma once

#include <cstdint>

namespace zelk {

// Declares the table as a plain struct, so that a caller can use it by word position without
// knowing the Engine class. A caller gets the table by value from MakeEngineHooks and passes its
// engine pointer back as the first argument of each call. The entries tolerate a null engine:
// commands then do nothing and read-outs return a fixed fallback. The table does not keep the
// engine alive, so it must not be used once that engine is destroyed.
class Engine;

struct EngineHooks {
    Engine* engine;
    // Sampler hand-overs.
    void (*setSlotSample)(Engine*, std::int32_t slot, const float* samples, std::int32_t count, double sampleRate);
    void (*setSamplerParams)(Engine*, const std::int32_t* block, std::int32_t count);
    void (*setMidiMappings)(Engine*, const std::int32_t* controllers, std::int32_t count);
    // False when the slot is outside 0..5 or the sampler does not take the note; noteOff answers
    // the same way.
    bool (*noteOn)(Engine*, std::int32_t slot, std::int32_t note);
    bool (*noteOff)(Engine*, std::int32_t slot, std::int32_t note);
    void (*startAudition)(Engine*, std::int32_t slot, std::int32_t startFrame, std::int32_t endFrame,
                          std::int32_t gainDb);
    void (*stopAudition)(Engine*);
    void (*setAuditionVolume)(Engine*, std::int32_t volume);
    void (*setBypassIndividualOuts)(Engine*, bool bypass);
    void (*resetPitchBend)(Engine*);
    void (*setRecordingInput)(Engine*, std::int32_t mode, std::int32_t inputLevel, std::int32_t monitorLevel);
    // True means only that the command was handed over, not that recording has begun;
    // stopRecording likewise.
    bool (*startRecording)(Engine*, std::int32_t slot);
    bool (*stopRecording)(Engine*, std::int32_t slot);
    void (*setInputChannelOverride)(Engine*, std::int32_t channel);
    // Sampler read-outs and the recorder's take.
    float (*getInputLevel)(Engine*);
    std::int32_t (*takeSlotActivity)(Engine*);
    std::uint32_t (*popParameterChange)(Engine*);
    // The three outputs must not be null, and they are written only when the result is true.
    bool (*popMidiInput)(Engine*, std::uint8_t* status, std::uint8_t* data1, std::uint8_t* data2);
    // Unlike the other outputs, beat may be null when the time is not wanted.
    bool (*popMidiInputWithTime)(Engine*, std::uint8_t* status, std::uint8_t* data1, std::uint8_t* data2, double* beat);
    std::int32_t (*getLastControlChange)(Engine*);
    std::int32_t (*getSlotModulation)(Engine*, std::int32_t slot, std::int32_t target);
    // Returns -1 for a null engine, while getRecordingLength and copyRecording return 0.
    std::int32_t (*takeRecording)(Engine*);
    std::int32_t (*getRecordingLength)(Engine*);
    std::int32_t (*copyRecording)(Engine*, std::int16_t* destination, std::int32_t maximum);
    void (*releaseRecording)(Engine*);
    // Answers with a constant and ignores its argument, so it can be asked before there is an
    // engine.
    std::int32_t (*getMaxRecordingFrames)(Engine*);
    // The stored state document.
    void (*storeDocument)(Engine*, const char* bytes, std::int32_t length);
    std::int32_t (*getDocumentSize)(Engine*);
    // Returns the bytes copied, at most maximum. No terminating zero is added, so the text ends
    // where the count says.
    std::int32_t (*copyDocument)(Engine*, char* destination, std::int32_t maximum);
    std::uint64_t (*getStateCounter)(Engine*);
    // The context is kept as a bare pointer, so it must stay valid until another provider, or an
    // incomplete one, replaces it.
    void (*setDocumentProvider)(Engine*, void* context, std::int32_t (*size)(void* context),
                                std::int32_t (*copy)(void* context, std::uint8_t* destination, std::int32_t maximum));
    // Sequencer.
    void (*setSequencerSnapshot)(Engine*, const std::int32_t* snapshot, std::int32_t count);
    void (*setUseSequencer)(Engine*, bool on);
    void (*requestSequencerReload)(Engine*);
    void (*markTracksChanged)(Engine*, std::int32_t mask);
    void (*injectMidiMessage)(Engine*, std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    std::int64_t (*getTrackStep)(Engine*, std::int32_t track);
    std::uint64_t (*getTrackNotesLow)(Engine*, std::int32_t track);
    std::uint64_t (*getTrackNotesHigh)(Engine*, std::int32_t track);
    bool (*isPlaying)(Engine*);
    double (*getSongPosition)(Engine*);
    double (*getSequencePosition)(Engine*);
    double (*getBarPhase)(Engine*);
    double (*getBeatsPerBar)(Engine*);
    void (*scheduleLaunch)(Engine*, const std::int32_t* snapshot, std::int32_t count, double beat);
    void (*scheduleTrackLaunch)(Engine*, const std::int32_t* snapshot, std::int32_t count, double beat,
                                std::int32_t track);
    void (*cancelTrackLaunch)(Engine*);
    void (*requestResync)(Engine*, bool on);
    bool (*isResyncPending)(Engine*);
    void (*setActiveTrackCount)(Engine*, std::int32_t count);
    void (*setTrackOutputOffsets)(Engine*, const std::int32_t* offsetsMs, std::int32_t count);
    void (*loadSequencerDocument)(Engine*, const char* bytes, std::int32_t length);
    std::int32_t (*popSceneLaunch)(Engine*, double* beat);
    // Reports to the host and the editor window.
    void (*setSlotParam)(Engine*, std::int32_t slot, std::int32_t param, std::int32_t value);
    void (*setCurrentScene)(Engine*, std::int32_t scene);
    // Runs the resize callback on the calling thread before returning, and does nothing when none
    // is set.
    void (*requestEditorResize)(Engine*, double width, double height);
};

// Must equal the number of function pointers in the struct. Size and last offset are asserted
// against it, so adding an entry means raising it too.
inline constexpr int kEngineHookCount = 56;

// A table for that engine with every entry filled.
EngineHooks MakeEngineHooks(Engine* engine);

}  // namespace zelk
