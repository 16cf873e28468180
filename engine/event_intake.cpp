// Building a block's event list: releases after an override change, the
// host's notes (logged for the editor), host automation and the MIDI
// controller proxies, then the sort by offset.
#include <algorithm>
#include <cmath>
#include <limits>

#include "document/records/slot_params.h"
#include "engine/engine.h"
#include "engine/run_sequencer.h"

namespace zelk {

namespace {

constexpr int kAllSoundOff = 120;
constexpr int kAllNotesOff = 123;

// Keeps an offset inside 0..frames-1: with 512 frames, 600 becomes 511 and -3 becomes 0. An empty
// block gives 0.
int ClampOffset(std::int32_t offset, int frames) noexcept {
    if (offset < 0 || frames < 1) return 0;
    return std::min<int>(offset, frames - 1);
}

// NaN fails both comparisons and becomes 0.
double Clamp01(double v) noexcept { return v > 1.0 ? 1.0 : (v >= 0.0 ? v : 0.0); }

// Beats per sample and the block's base beat for the MIDI log; NaN base
// without a running musical transport.
struct LogTime {
    double beatsPerSample = 0.0;
    double base = std::numeric_limits<double>::quiet_NaN();
};

LogTime ReadLogTime(const HostBlock& block, double sampleRate) noexcept {
    constexpr std::uint32_t kNeeded = kContextPlaying | kContextProjectTimeMusicValid | kContextTempoValid;
    const HostTransport* c = block.transport;
    if (!c || (c->state & kNeeded) != kNeeded || !(sampleRate > 0.0)) return {};
    // At 120 BPM and 48000 Hz this is 2 / 48000 beats per sample, so offset 24000 lies one beat
    // after the block's start.
    return LogTime{c->tempo / 60.0 / sampleRate, c->projectTimeMusic};
}

}  // namespace

// The override is written by the editor unchecked; only 0..15 re-channels.
int Engine::ReadInputChannelOverride() noexcept {
    const std::int32_t o = inputChannelOverride_.load(std::memory_order_relaxed);
    return (o >= 0 && o < kMidiChannels) ? o : -1;
}

// The sort is stable, so the order of these steps decides between events at the same offset:
// releases come first, then host notes, then proxy points. It also decides who gets a place when
// the list fills, because a full list drops later additions. Value changes carry no offset and are
// applied before the sequencer runs.
void Engine::GatherEvents(const HostBlock& block, int frames) noexcept {
    events_.Clear();
    const int o = ReadInputChannelOverride();
    // Compares the checked value, so going from -1 to an unusable 20 is no change and releases
    // nothing.
    if (o != lastOverride_) {
        lastOverride_ = o;
        ReleaseHeldNotes();
    }
    AddHostNotes(block, frames, o);
    for (int i = 0; i < block.valueChangeCount; ++i)
        ApplyParameterChange(block.valueChanges[i].id, block.valueChanges[i].value);
    for (int i = 0; i < block.proxyPointCount; ++i) AddProxyPoint(block.proxyPoints[i], frames, o);
    RunSequencerBlock(sequencer_, ReadSequencerTransport(block.transport), sampleRate_, frames, events_,
                      channelTargetMasks_);
    events_.SortByOffset();
}

// Ends each held note on the channel it was started on. The host's own note-off would arrive
// re-channelled to the new override and miss it. A mask of 0x0005 gives note-offs on channels 0
// and 2, at the default offset 0.
void Engine::ReleaseHeldNotes() noexcept {
    for (int note = 0; note < 128; ++note) {
        const std::uint16_t mask = heldNoteMask_[note];
        if (!mask) continue;
        heldNoteMask_[note] = 0;
        for (int c = 0; c < kMidiChannels; ++c) {
            if (!(mask & (1u << c))) continue;
            EngineEvent off;
            off.type = EngineEventType::kNoteOff;
            off.channel = static_cast<std::uint8_t>(c);
            off.data1 = static_cast<std::uint8_t>(note);
            events_.Add(off);
        }
    }
}

// Each note goes three ways: into the editor's log, into the held-note mask and into the event
// list, all with the channel after the override, so that a later release matches what was played.
void Engine::AddHostNotes(const HostBlock& block, int frames, int channelOverride) noexcept {
    if (block.noteCount <= 0) return;
    const LogTime time = ReadLogTime(block, sampleRate_);
    for (int i = 0; i < block.noteCount; ++i) {
        const HostNote& e = block.notes[i];
        const bool on = e.on;
        const int channel = channelOverride >= 0 ? channelOverride : (e.channel & 0xF);
        const int note = e.pitch & 0x7F;
        const double velocity = e.velocity;
        const int offset = ClampOffset(e.offset, frames);

        MidiInputEntry log;
        log.status = static_cast<std::uint8_t>((on ? 0x90 : 0x80) | channel);
        log.data1 = static_cast<std::uint8_t>(note);
        // Rounds halves up: a velocity of 0.5 gives 63.5 + 0.5, logged as 64.
        log.data2 = static_cast<std::uint8_t>(std::floor(Clamp01(velocity) * 127.0 + 0.5));
        // Without a running transport the base is NaN, which makes the whole sum NaN.
        log.beat = offset * time.beatsPerSample + time.base;
        midiInputRing_.Push(log);

        const auto bit = static_cast<std::uint16_t>(1u << channel);
        // A note-on with velocity 0 counts as a release in the mask, while the event below keeps
        // its note-on type. One bit stands for a note and channel, so a single release clears it
        // however often the note was struck.
        if (on && velocity > 0.0)
            heldNoteMask_[note] |= bit;
        else
            heldNoteMask_[note] &= static_cast<std::uint16_t>(~bit);

        EngineEvent event;
        event.offset = offset;
        event.type = on ? EngineEventType::kNoteOn : EngineEventType::kNoteOff;
        event.channel = static_cast<std::uint8_t>(channel);
        event.data1 = static_cast<std::uint8_t>(note);
        event.value = velocity;
        events_.Add(event);
    }
}

// Every point becomes one event: pitch bend for 129, a control change for
// 0..127; channel pressure is not played.
void Engine::AddProxyPoint(const HostProxyPoint& point, int frames, int channelOverride) noexcept {
    const int k = MidiProxyController(point.id);
    if (k == kMidiProxyChannelPressure) return;
    const int channel = channelOverride >= 0 ? channelOverride : MidiProxyChannel(point.id);
    EngineEvent event;
    event.offset = ClampOffset(point.offset, frames);
    event.type = k == kMidiProxyPitchBend ? EngineEventType::kPitchBend : EngineEventType::kControlChange;
    event.channel = static_cast<std::uint8_t>(channel);
    event.data1 = static_cast<std::uint8_t>(k == kMidiProxyPitchBend ? 0 : k);
    event.value = point.value;
    events_.Add(event);
    // Both controllers end the channel's notes whatever their value, so its held bits are dropped;
    // otherwise a later override change would release those notes again. For channel 3 the kept
    // bits are 0xFFF7.
    if (k == kAllSoundOff || k == kAllNotesOff) {
        const auto keep = static_cast<std::uint16_t>(~(1u << channel));
        for (std::uint16_t& mask : heldNoteMask_) mask &= keep;
    }
}

}  // namespace zelk
