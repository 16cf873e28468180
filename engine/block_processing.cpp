// One audio block: transport, queued scene requests, the output busses, the
// event list, and the sampler rendered in pieces split at event offsets.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/slot_params.h"
#include "engine/sub_blocks.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

namespace zelk {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kMaxOutputBusses = 6;
constexpr int kMaxOutputPointers = 2 * kMaxOutputBusses;
constexpr int kSceneCount = 8;

struct BlockOutputs {
    float* pointers[kMaxOutputPointers] = {};
    int count = 0;
    bool anyLeft = false;
};

BlockOutputs CollectOutputs(ProcessData& data) noexcept {
    BlockOutputs out;
    const int busses = data.outputs ? std::min<int>(std::max<int>(data.numOutputs, 0), kMaxOutputBusses) : 0;
    for (int b = 0; b < busses; ++b) {
        AudioBusBuffers& bus = data.outputs[b];
        if (bus.numChannels >= 1 && bus.channelBuffers32) {
            out.pointers[2 * b] = bus.channelBuffers32[0];
            out.pointers[2 * b + 1] = bus.numChannels >= 2 ? bus.channelBuffers32[1] : bus.channelBuffers32[0];
            bus.silenceFlags = 0;
            out.anyLeft = out.anyLeft || out.pointers[2 * b];
        }
    }
    out.count = 2 * busses;
    return out;
}

const float* CollectInput(const ProcessData& data) noexcept {
    if (!data.inputs || data.numInputs < 1) return nullptr;
    const AudioBusBuffers& bus = data.inputs[0];
    if (bus.numChannels < 1 || !bus.channelBuffers32) return nullptr;
    return bus.channelBuffers32[0];
}

bool HostIsPlaying(const ProcessData& data) noexcept {
    return data.processContext && (data.processContext->state & ProcessContext::kPlaying);
}

// Halves away from zero, for values that are never negative.
int RoundHalfUp(double v) noexcept { return static_cast<int>(std::floor(v + 0.5)); }

double Clamp01(double v) noexcept { return v > 1.0 ? 1.0 : (v >= 0.0 ? v : 0.0); }

}  // namespace

void Engine::Process(ProcessData& data) noexcept {
    const int n = data.numSamples;
    // Before any event: a note at offset 0 meets what a restore installed.
    sampler_.BeginBlock();
    ProcessBlock(data, n);
    sampler_.EndBlock();
}

void Engine::ProcessBlock(ProcessData& data, int n) noexcept {
    if (n <= 0) {
        GatherEvents(data, 0);
        FlushEvents(0);
        return;
    }
    transportCell_->store(HostIsPlaying(data) ? 1 : 0, std::memory_order_relaxed);
    sampler_.ApplyTransport();
    for (int scene = sampler_.PopSceneCommand(); scene >= 0; scene = sampler_.PopSceneCommand())
        RequestScene(scene);

    BlockOutputs out = CollectOutputs(data);
    if (!out.anyLeft) {
        GatherEvents(data, n);
        FlushEvents(0);
        return;
    }
    const float* input = CollectInput(data);
    GatherEvents(data, n);
    // A host block longer than the prepared maximum renders in runs of that length.
    const int most = std::max(sampler_.MaxBlockLength(), kDefaultMaxBlockLength);
    const int rest = RenderSplitAtEvents(
        events_, n,
        [&](int offset, int frames) {
            for (int done = 0; done < frames; done += most)
                sampler_.RenderRange(input, out.pointers, out.count, offset + done, std::min(most, frames - done));
        },
        [&](const EngineEvent& e) { DispatchEvent(e); });
    FlushEvents(rest);
}

void Engine::DispatchEvent(const EngineEvent& event) noexcept {
    const LaneModulation lane = DecodeLaneModulation(event);
    if (lane.kind == LaneModulation::Kind::kMove) {
        sampler_.SetModulation(event.channel, lane.target, lane.amount);
        return;
    }
    if (lane.kind == LaneModulation::Kind::kDropped) return;
    sampler_.HandleMidi(ToMidiVoiceMessage(event), event.fromSequencer == 0);
}

void Engine::FlushEvents(int first) noexcept {
    for (int i = std::max(first, 0); i < events_.Size(); ++i) DispatchEvent(events_[i]);
}

void Engine::ApplyParameterChange(std::int32_t id, IParamValueQueue& queue) noexcept {
    const int32 points = queue.getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    if (points <= 0 || queue.getPoint(points - 1, offset, value) != kResultOk) return;
    const double v = Clamp01(value);
    if (id == kSceneParamId) {
        const int scene = RoundHalfUp(v * (kSceneCount - 1));
        if (scene != currentScene_.load(std::memory_order_relaxed)) {
            currentScene_.store(scene, std::memory_order_relaxed);
            RequestScene(scene);
        }
        return;
    }
    const int p = SlotParamFromId(id);
    const int slot = SlotFromParamId(id);
    if (!IsPublishedSlotParam(p) || static_cast<unsigned>(slot) > 5u) return;
    const SlotParamRangePair r = SlotParamRange(p);
    const int plain = std::clamp(r.minimum + RoundHalfUp((r.maximum - r.minimum) * v), r.minimum, r.maximum);
    sampler_.SetSlotParamFromAudio(slot, p, plain);
}

void Engine::RequestScene(int scene) noexcept {
    if (static_cast<unsigned>(scene) >= static_cast<unsigned>(kSceneCount)) return;
    const double beat = sequencer_.LaunchRequestedScene(scene);
    sceneLaunchRing_.Push(SceneLaunch{scene, 0, beat});
}

}  // namespace zelk
