/*
 * Turns the host's ProcessData into the engine's own HostBlock, so the engine needs no SDK types.
 * Translate fills one reused block: frames and transport first, then busses, notes and parameter
 * changes. Each reader resets its own counts before any early return, so nothing from the previous
 * block survives. Audio is not copied: the block points at the host's buffers and is good only
 * while that ProcessData is.
 */
#include "plugin/process_block_adapter.h"

#include <algorithm>

#include "document/records/slot_params.h"
#include "engine/event_list.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

namespace zelk {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Translate copies the host's state word unchanged, so the engine's flag bits must equal the
// SDK's; a mismatch stops the build.
static_assert(kContextPlaying == ProcessContext::kPlaying);
static_assert(kContextProjectTimeMusicValid == ProcessContext::kProjectTimeMusicValid);
static_assert(kContextTempoValid == ProcessContext::kTempoValid);
static_assert(kContextTimeSigValid == ProcessContext::kTimeSigValid);

// No more than a block's event list holds can ever be played, so no more is kept.
constexpr int kMaxHostEntries = kMaxBlockEvents;

}  // namespace

// The three arrays are allocated once here, so Translate needs no allocation of its own on the
// audio thread.
ProcessBlockAdapter::ProcessBlockAdapter()
    : notes_(new HostNote[kMaxHostEntries]),
      valueChanges_(new HostValueChange[kMaxHostEntries]),
      proxyPoints_(new HostProxyPoint[kMaxHostEntries]) {
    // These pointers stay fixed for the adapter's life; later only the counts and the contents
    // change.
    block_.notes = notes_.get();
    block_.valueChanges = valueChanges_.get();
    block_.proxyPoints = proxyPoints_.get();
}

// The returned reference is to a member, and the next call overwrites it.
const HostBlock& ProcessBlockAdapter::Translate(ProcessData& data) noexcept {
    block_.frames = data.numSamples;
    // A null transport tells the engine that the host sent no context; the old transport_ values
    // then stay behind unused.
    block_.transport = nullptr;
    if (const ProcessContext* c = data.processContext) {
        transport_ = HostTransport{c->state, c->tempo, c->projectTimeMusic, c->timeSigNumerator, c->timeSigDenominator};
        block_.transport = &transport_;
    }
    ReadBusses(data);
    ReadNotes(data);
    ReadParameterChanges(data);
    return block_;
}

// A block without samples leaves the busses as they are.
void ProcessBlockAdapter::ReadBusses(ProcessData& data) noexcept {
    std::fill(std::begin(block_.outputs), std::end(block_.outputs), nullptr);
    block_.outputCount = 0;
    block_.input = nullptr;
    // Hosts may send such blocks just to deliver parameter changes, so notes and changes are still
    // read after this return.
    if (data.numSamples <= 0) return;
    // A negative count becomes 0, and busses beyond kMaxOutputBusses are ignored, which keeps the
    // writes inside outputs.
    const int busses = data.outputs ? std::min<int>(std::max<int>(data.numOutputs, 0), kMaxOutputBusses) : 0;
    for (int b = 0; b < busses; ++b) {
        AudioBusBuffers& bus = data.outputs[b];
        // A bus without channels or buffers keeps its two null entries, so the busses after it
        // hold their places.
        if (bus.numChannels >= 1 && bus.channelBuffers32) {
            // Each bus owns two entries: bus 1 fills outputs[2] and outputs[3]. For a mono bus
            // both point at the same buffer.
            block_.outputs[2 * b] = bus.channelBuffers32[0];
            block_.outputs[2 * b + 1] = bus.numChannels >= 2 ? bus.channelBuffers32[1] : bus.channelBuffers32[0];
            // A set flag would tell the host that the channel is silent and let it skip the
            // samples.
            bus.silenceFlags = 0;
        }
    }
    // Counts channels, not busses, and includes the null pairs: 3 busses give 6.
    block_.outputCount = 2 * busses;
    if (data.inputs && data.numInputs >= 1) {
        const AudioBusBuffers& in = data.inputs[0];
        // Only the first channel of the first input bus is taken.
        if (in.numChannels >= 1 && in.channelBuffers32) block_.input = in.channelBuffers32[0];
    }
}

void ProcessBlockAdapter::ReadNotes(ProcessData& data) noexcept {
    block_.noteCount = 0;
    IEventList* list = data.inputEvents;
    if (!list) return;
    const int32 count = list->getEventCount();
    for (int32 i = 0; i < count && block_.noteCount < kMaxHostEntries; ++i) {
        Event e{};
        // The count moves only after both checks, so unreadable and other events take no room.
        if (list->getEvent(i, e) != kResultOk) continue;
        if (e.type != Event::kNoteOnEvent && e.type != Event::kNoteOffEvent) continue;
        const bool on = e.type == Event::kNoteOnEvent;
        HostNote& note = notes_[block_.noteCount++];
        note.offset = e.sampleOffset;
        note.on = on;
        // The masks force channels into 0..15 and pitches into 0..127 by wrapping: channel 16
        // becomes 0 and pitch 128 becomes 0.
        note.channel = static_cast<std::uint8_t>((on ? e.noteOn.channel : e.noteOff.channel) & 0xF);
        note.pitch = static_cast<std::uint8_t>((on ? e.noteOn.pitch : e.noteOff.pitch) & 0x7F);
        note.velocity = on ? e.noteOn.velocity : e.noteOff.velocity;
    }
}

// A slot parameter or the Scene takes its queue's last point; a MIDI
// controller proxy keeps every point.
void ProcessBlockAdapter::ReadParameterChanges(ProcessData& data) noexcept {
    block_.valueChangeCount = 0;
    block_.proxyPointCount = 0;
    IParameterChanges* changes = data.inputParameterChanges;
    if (!changes) return;
    const int32 count = changes->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue) continue;
        const auto id = static_cast<std::int32_t>(queue->getParameterId());
        const int32 points = queue->getPointCount();
        if (IsSlotParamId(id) || id == kSceneParamId) {
            int32 offset = 0;
            ParamValue value = 0.0;
            // The order of the tests matters: an empty queue must be caught before points - 1 is
            // used as an index. A full list drops further changes.
            if (points <= 0 || block_.valueChangeCount >= kMaxHostEntries ||
                queue->getPoint(points - 1, offset, value) != kResultOk)
                continue;
            // The point's offset is dropped, so the value stands for the whole block.
            valueChanges_[block_.valueChangeCount++] = HostValueChange{id, value};
        } else if (IsMidiProxyParamId(id) && MidiProxyController(id) != kMidiProxyChannelPressure) {
            // Channel pressure is not played, so its points take no room.
            for (int32 p = 0; p < points && block_.proxyPointCount < kMaxHostEntries; ++p) {
                // Unlike above, the offset is kept, so a controller sweep keeps its timing within
                // the block.
                int32 offset = 0;
                ParamValue value = 0.0;
                if (queue->getPoint(p, offset, value) != kResultOk) continue;
                proxyPoints_[block_.proxyPointCount++] = HostProxyPoint{id, offset, value};
            }
        }
    }
}

}  // namespace zelk
