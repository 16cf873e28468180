// The sound engine of one plug-in instance: sampler, sequencer, the block's
// event list and the report rings, allocated once, so processing never allocates.
#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/control/engine_document_store.h"
#include "engine/event_list.h"
#include "engine/host_block.h"
#include "engine/sampler/sampler.h"
#include "engine/sequencer/sequencer.h"
#include "engine/spsc_ring.h"

namespace zelk {

// A host note logged for the editor.
struct MidiInputEntry {
    std::uint8_t status = 0;                                 // 0x90 or 0x80 ORed with the channel
    std::uint8_t data1 = 0;                                  // note
    std::uint8_t data2 = 0;                                  // velocity 0..127
    double beat = std::numeric_limits<double>::quiet_NaN();  // quarter notes; NaN without transport
};

// A scene request reported to the editor.
struct SceneLaunch {
    std::int32_t scene = -1;
    std::int32_t reserved = 0;
    double beat = 0.0;  // where it takes effect; NaN when not scheduled
};

using SlotParamCallback = std::function<void(int slot, int param, int value)>;
using SceneCallback = std::function<void(int scene)>;

inline constexpr int kMidiChannels = 16;
inline constexpr std::uint32_t kMidiInputRingSize = 512;
inline constexpr std::uint32_t kSceneLaunchRingSize = 8;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // setupProcessing: the rate, and the sampler's maximum block when above 0.
    void SetSampleRate(double rate, int maxBlockLength);
    // setActive: prepare or reset the engine parts.
    void SetActive(bool active);
    // One audio block (audio thread).
    void Process(const HostBlock& block) noexcept;

    // The parts of a block (audio thread).
    void GatherEvents(const HostBlock& block, int frames) noexcept;
    void DispatchEvent(const EngineEvent& event) noexcept;
    void FlushEvents(int first) noexcept;
    // A slot parameter's or the Scene's normalised value.
    void ApplyParameterChange(std::int32_t id, double value) noexcept;
    void RequestScene(int scene) noexcept;
    // The last block's events, sorted.
    const EventList& BlockEvents() const { return events_; }

    double SampleRate() const { return sampleRate_; }

    // The saved state's and the editor's side; never the audio thread's.
    EngineDocumentStore& Documents() { return documents_; }

    // Editor side of the report rings.
    bool PopMidiInput(std::uint8_t bytes[3], double* beat = nullptr);
    int PopSceneLaunch(double* beat = nullptr);

    void NotifySlotParam(int slot, int param, int value);
    void NotifyScene(int scene);

    std::int32_t InputChannelOverride() const { return inputChannelOverride_.load(std::memory_order_relaxed); }
    void SetInputChannelOverride(std::int32_t channel) {
        inputChannelOverride_.store(channel, std::memory_order_relaxed);
    }
    std::int32_t CurrentScene() const { return currentScene_.load(std::memory_order_relaxed); }
    // A restored document's scene; the audio thread writes it for the host's.
    void SetCurrentScene(std::int32_t scene) { currentScene_.store(scene, std::memory_order_relaxed); }

    Sampler& GetSampler() { return sampler_; }
    Sequencer& GetSequencer() { return sequencer_; }

private:
    friend void InstallEngineCallbacks(Engine& engine, SlotParamCallback slotCallback, SceneCallback sceneCallback);

    EngineDocumentStore documents_;
    Sampler sampler_;
    Sequencer sequencer_;
    std::array<std::uint16_t, kMidiChannels> channelTargetMasks_{};
    std::atomic<std::int32_t>* transportCell_ = nullptr;
    double sampleRate_ = 44100.0;
    EventList events_;
    SpscRing<MidiInputEntry, kMidiInputRingSize> midiInputRing_;
    SpscRing<SceneLaunch, kSceneLaunchRingSize> sceneLaunchRing_;
    std::atomic<std::int32_t> currentScene_{-1};
    SlotParamCallback slotParamCallback_;
    SceneCallback sceneCallback_;
    std::atomic<std::int32_t> inputChannelOverride_{-1};
    std::int32_t lastOverride_ = -1;
    std::array<std::uint16_t, 128> heldNoteMask_{};

    void ProcessBlock(const HostBlock& block, int frames) noexcept;
    int ReadInputChannelOverride() noexcept;
    void ReleaseHeldNotes() noexcept;
    void AddHostNotes(const HostBlock& block, int frames, int channelOverride) noexcept;
    void AddProxyPoint(const HostProxyPoint& point, int frames, int channelOverride) noexcept;
};

// The controller's way in: each given callable replaces the one installed before.
void InstallEngineCallbacks(Engine& engine, SlotParamCallback slotCallback, SceneCallback sceneCallback);

}  // namespace zelk
