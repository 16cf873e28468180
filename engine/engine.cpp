#include "engine/engine.h"

#include <algorithm>
#include <cstring>

#include "engine/engine_registry.h"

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

void Engine::StoreDocument(const std::uint8_t* bytes, std::int64_t length) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (!bytes || length <= 0) {
        storedDocument_.clear();
        return;
    }
    storedDocument_.assign(bytes, bytes + length);
}

std::int32_t Engine::GetDocumentSize() {
    std::lock_guard<std::mutex> lock(stateMutex_);
    return static_cast<std::int32_t>(storedDocument_.size());
}

std::int32_t Engine::CopyDocument(std::uint8_t* destination, std::int32_t maximum) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    if (!destination || maximum <= 0 || storedDocument_.empty()) return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(maximum), storedDocument_.size());
    std::memcpy(destination, storedDocument_.data(), n);
    return static_cast<std::int32_t>(n);
}

void Engine::SetDocumentProvider(const DocumentProvider& provider) {
    std::lock_guard<std::mutex> lock(stateMutex_);
    documentProvider_ = provider;
}

bool Engine::PopMidiInput(std::uint8_t bytes[3], double* beat) {
    MidiInputEntry e;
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

void Engine::CallResizeCallback(double width, double height) {
    if (resizeCallback_) resizeCallback_(width, height);
}

void InstallEngineCallbacks(Engine& engine, SlotParamCallback slotCallback, SceneCallback sceneCallback) {
    engine.slotParamCallback_ = std::move(slotCallback);
    engine.sceneCallback_ = std::move(sceneCallback);
}

}  // namespace zelk
