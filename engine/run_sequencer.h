// The sequencer's part of a block's event gathering: reads the host's
// transport, runs the sequencer, rewrites the per-channel target masks and
// moves the sequencer's events into the block's event list with sample offsets.
// Header-only so the engine can call it without another link dependency.
#pragma once

#include <array>
#include <cstdint>

#include "engine/event_list.h"
#include "engine/host_block.h"
#include "engine/sequencer/sequencer.h"

namespace zelk {

// A missing or incomplete context counts as a stopped transport.
template <typename Context>
SequencerTransport ReadSequencerTransport(const Context* context) noexcept {
    constexpr std::uint32_t kNeeded = kContextPlaying | kContextProjectTimeMusicValid | kContextTempoValid;
    SequencerTransport t;
    if (context == nullptr || (context->state & kNeeded) != kNeeded) return t;
    t.running = true;
    t.tempo = context->tempo;
    t.songPosition = context->projectTimeMusic;
    t.barLength = BarLengthFromTimeSignature((context->state & kContextTimeSigValid) != 0, context->timeSigNumerator,
                                             context->timeSigDenominator);
    return t;
}

inline EngineEvent ToEngineEvent(const Sequencer& sequencer, const SequencerEvent& e, int frames) noexcept {
    EngineEvent out;
    out.offset = sequencer.EventSampleOffset(e, frames);
    out.type = static_cast<EngineEventType>(e.type);
    out.fromSequencer = 1;
    out.channel = e.channel & 0x0F;
    out.data1 = e.data1 & 0x7F;
    out.laneMove = (e.type == kSeqController && (e.flags & kSeqEventLaneController)) ? 1 : 0;
    out.value = (e.data2 & 0x7F) / 127.0;
    return out;
}

// Appends the queued events in queue order while the list has room, then
// empties the queue. List: Add(const EngineEvent&) and Full().
template <typename List>
void AppendSequencerEvents(Sequencer& sequencer, int frames, List& events) noexcept {
    const SequencerEventQueue& q = sequencer.Events();
    for (int i = 0; i < q.count && !events.Full(); ++i) {
        const SequencerEvent& e = q.events[i];
        if (e.type > kSeqController) continue;
        events.Add(ToEngineEvent(sequencer, e, frames));
    }
    sequencer.ClearEvents();
}

template <typename List>
void RunSequencerBlock(Sequencer& sequencer, const SequencerTransport& transport, double sampleRate, int frames,
                       List& events, std::array<std::uint16_t, kSeqMidiChannels>& channelTargetMasks) noexcept {
    sequencer.RunBlock(transport, sampleRate, frames);
    std::uint16_t masks[kSeqMidiChannels];
    sequencer.ComputeChannelTargetMasks(masks);
    for (int c = 0; c < kSeqMidiChannels; ++c) channelTargetMasks[c] = masks[c];
    AppendSequencerEvents(sequencer, frames, events);
}

}  // namespace zelk
