// One audio block: transport, queued scene requests, the output busses, the
// event list, and the sampler rendered in pieces split at event offsets.
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/records/slot_params.h"
#include "engine/engine.h"
#include "engine/sub_blocks.h"

namespace zelk {

namespace {

constexpr int kSceneCount = 8;

// Looks at outputs 0, 2, 4 and so on; a block in which only odd outputs are set counts as having
// none.
bool AnyLeftOutput(const HostBlock& block) noexcept {
    for (int p = 0; p < block.outputCount; p += 2)
        if (block.outputs[p]) return true;
    return false;
}

bool HostIsPlaying(const HostBlock& block) noexcept {
    return block.transport && (block.transport->state & kContextPlaying);
}

// Halves away from zero, for values that are never negative.
int RoundHalfUp(double v) noexcept { return static_cast<int>(std::floor(v + 0.5)); }

// NaN fails both comparisons and becomes 0, which keeps the later conversion to int defined.
double Clamp01(double v) noexcept { return v > 1.0 ? 1.0 : (v >= 0.0 ? v : 0.0); }

}  // namespace

void Engine::Process(const HostBlock& block) noexcept {
    const int n = block.frames;
    // Before any event: a note at offset 0 meets what a restore installed.
    sampler_.BeginBlock();
    // ProcessBlock has several early returns; calling it from here lets EndBlock follow each of
    // them.
    ProcessBlock(block, n);
    sampler_.EndBlock();
}

void Engine::ProcessBlock(const HostBlock& block, int n) noexcept {
    // A block without frames can still bring events, so they are gathered and dispatched although
    // nothing is rendered.
    if (n <= 0) {
        GatherEvents(block, 0);
        FlushEvents(0);
        return;
    }
    transportCell_->store(HostIsPlaying(block) ? 1 : 0, std::memory_order_relaxed);
    sampler_.ApplyTransport();
    // Drains the waiting scene requests; a negative number ends the loop.
    for (int scene = sampler_.PopSceneCommand(); scene >= 0; scene = sampler_.PopSceneCommand()) RequestScene(scene);

    // With nowhere to render to, the events are still dispatched in list order so that none is
    // lost.
    if (!AnyLeftOutput(block)) {
        GatherEvents(block, n);
        FlushEvents(0);
        return;
    }
    GatherEvents(block, n);
    // A host block longer than the prepared maximum renders in runs of that length.
    const int most = std::max(sampler_.MaxBlockLength(), kDefaultMaxBlockLength);
    const int rest = RenderSplitAtEvents(
        events_, n,
        [&](int offset, int frames) {
            // With a maximum of 4096, a piece of 10000 frames renders as 4096, 4096 and 1808;
            // offset + done keeps each run at its place in the host's buffers.
            for (int done = 0; done < frames; done += most)
                sampler_.RenderRange(block.input, block.outputs, block.outputCount, offset + done,
                                     std::min(most, frames - done));
        },
        [&](const EngineEvent& e) { DispatchEvent(e); });
    // Takes the returned value as the index of the first event not yet dispatched and sends those
    // that remain after the last piece.
    FlushEvents(rest);
}

// Tries the event as lane modulation first: a move goes to the sampler as modulation, a dropped
// one ends here, and the rest are handed on as MIDI with a flag telling host events from sequencer
// events.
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

void Engine::ApplyParameterChange(std::int32_t id, double value) noexcept {
    const double v = Clamp01(value);
    if (id == kSceneParamId) {
        // Spreads 0 to 1 over scenes 0 to 7: 0.5 gives 3.5, which rounds to scene 4.
        const int scene = RoundHalfUp(v * (kSceneCount - 1));
        // A host that repeats the same value does not launch the scene again.
        if (scene != currentScene_.load(std::memory_order_relaxed)) {
            currentScene_.store(scene, std::memory_order_relaxed);
            RequestScene(scene);
        }
        return;
    }
    const int p = SlotParamFromId(id);
    const int slot = SlotFromParamId(id);
    // The cast turns a negative slot into a huge number, so one comparison limits it to 0 to 5.
    if (!IsPublishedSlotParam(p) || static_cast<unsigned>(slot) > 5u) return;
    const SlotParamRangePair r = SlotParamRange(p);
    // Rounds the distance from the minimum, which is not negative, and then adds the minimum: for
    // a range of -12 to 12, 0.25 gives 6 and so -6.
    const int plain = std::clamp(r.minimum + RoundHalfUp((r.maximum - r.minimum) * v), r.minimum, r.maximum);
    sampler_.SetSlotParamFromAudio(slot, p, plain);
}

void Engine::RequestScene(int scene) noexcept {
    if (static_cast<unsigned>(scene) >= static_cast<unsigned>(kSceneCount)) return;
    const double beat = sequencer_.LaunchRequestedScene(scene);
    // Queued whatever beat came back, so a reader of the ring has to expect NaN for a scene that
    // did not launch.
    sceneLaunchRing_.Push(SceneLaunch{scene, 0, beat});
}

}  // namespace zelk
