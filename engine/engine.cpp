/*
 * Sets up and tears down an engine and hands its reports to the editor. The constructor wires the
 * channel masks and the transport cell before it registers the engine, and the destructor
 * unregisters it while the members still exist. SetSampleRate only stores the rate;
 * SetActive(true) passes it to the sampler, so the rate has to be set first. Reports leave through
 * two rings, drained by the Pop methods, and two callbacks that may be unset.
 */
#include "engine/engine.h"

#include "engine/control/engine_registry.h"

namespace zelk {

Engine::Engine() {
    midiInputRing_.Fill(MidiInputEntry{});
    sceneLaunchRing_.Fill(SceneLaunch{});
    sampler_.SetChannelTargetMasks(channelTargetMasks_.data());
    transportCell_ = &sampler_.TransportCell();
    RegisterEngine(this);
}

Engine::~Engine() { UnregisterEngine(this); }

void Engine::SetSampleRate(double rate, int maxBlockLength) {
    sampleRate_ = rate;
    if (maxBlockLength > 0) sampler_.SetMaxBlockLength(maxBlockLength);
}

void Engine::SetActive(bool active) {
    if (active) {
        sampler_.Prepare(sampleRate_);
        sequencer_.ResetAll();
    } else {
        sampler_.Reset();
    }
}

bool Engine::PopMidiInput(std::uint8_t bytes[3], double* beat) {
    MidiInputEntry e;
    // An empty ring leaves bytes and beat untouched.
    if (!midiInputRing_.Pop(e)) return false;
    if (bytes) {
        bytes[0] = e.status;
        bytes[1] = e.data1;
        bytes[2] = e.data2;
    }
    if (beat) *beat = e.beat;
    return true;
}

int Engine::PopSceneLaunch(double* beat) {
    SceneLaunch launch;
    if (!sceneLaunchRing_.Pop(launch)) return -1;
    if (beat) *beat = launch.beat;
    return launch.scene;
}

void Engine::NotifySlotParam(int slot, int param, int value) {
    if (slotParamCallback_) slotParamCallback_(slot, param, value);
}

void Engine::NotifyScene(int scene) {
    if (sceneCallback_) sceneCallback_(scene);
}

void InstallEngineCallbacks(Engine& engine, SlotParamCallback slotCallback, SceneCallback sceneCallback) {
    engine.slotParamCallback_ = std::move(slotCallback);
    engine.sceneCallback_ = std::move(sceneCallback);
}

}  // namespace zelk
