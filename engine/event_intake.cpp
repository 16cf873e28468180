// Building a block's event list: releases after an override change, the
// host's notes (logged for the editor), host automation and the MIDI
// controller proxies, then the sort by offset.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/run_sequencer.h"
#include "document/records/slot_params.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

namespace zelk {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr int kAllSoundOff = 120;
constexpr int kAllNotesOff = 123;

int ClampOffset(int32 offset, int frames) noexcept {
    if (offset < 0 || frames < 1) return 0;
    return std::min<int>(offset, frames - 1);
}

double Clamp01(double v) noexcept { return v > 1.0 ? 1.0 : (v >= 0.0 ? v : 0.0); }

// Beats per sample and the block's base beat for the MIDI log; NaN base
// without a running musical transport.
struct LogTime {
    double beatsPerSample = 0.0;
    double base = std::numeric_limits<double>::quiet_NaN();
};

LogTime ReadLogTime(const ProcessData& data, double sampleRate) noexcept {
    constexpr uint32 kNeeded =
        ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid;
    const ProcessContext* c = data.processContext;
    if (!c || (c->state & kNeeded) != kNeeded || !(sampleRate > 0.0)) return {};
    return LogTime{c->tempo / 60.0 / sampleRate, c->projectTimeMusic};
}

}  // namespace

// The override is written by the editor unchecked; only 0..15 re-channels.
int Engine::ReadInputChannelOverride() noexcept {
    const std::int32_t o = inputChannelOverride_.load(std::memory_order_relaxed);
    return (o >= 0 && o < kMidiChannels) ? o : -1;
}

void Engine::GatherEvents(ProcessData& data, int frames) noexcept {
    events_.Clear();
    const int o = ReadInputChannelOverride();
    if (o != lastOverride_) {
        lastOverride_ = o;
        ReleaseHeldNotes();
    }
    AddHostNotes(data, frames, o);
    AddParameterChanges(data, frames, o);
    RunSequencerBlock(sequencer_, ReadSequencerTransport(data.processContext), sampleRate_, frames, events_,
                      channelTargetMasks_);
    events_.SortByOffset();
}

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

void Engine::AddHostNotes(ProcessData& data, int frames, int channelOverride) noexcept {
    IEventList* list = data.inputEvents;
    if (!list) return;
    const LogTime time = ReadLogTime(data, sampleRate_);
    const int32 count = list->getEventCount();
    for (int32 i = 0; i < count; ++i) {
        Event e{};
        if (list->getEvent(i, e) != kResultOk) continue;
        if (e.type != Event::kNoteOnEvent && e.type != Event::kNoteOffEvent) continue;
        const bool on = e.type == Event::kNoteOnEvent;
        const int channel = channelOverride >= 0 ? channelOverride : ((on ? e.noteOn.channel : e.noteOff.channel) & 0xF);
        const int note = (on ? e.noteOn.pitch : e.noteOff.pitch) & 0x7F;
        const double velocity = on ? e.noteOn.velocity : e.noteOff.velocity;
        const int offset = ClampOffset(e.sampleOffset, frames);

        MidiInputEntry log;
        log.status = static_cast<std::uint8_t>((on ? 0x90 : 0x80) | channel);
        log.data1 = static_cast<std::uint8_t>(note);
        log.data2 = static_cast<std::uint8_t>(std::floor(Clamp01(velocity) * 127.0 + 0.5));
        log.beat = offset * time.beatsPerSample + time.base;
        midiInputRing_.Push(log);

        const auto bit = static_cast<std::uint16_t>(1u << channel);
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

void Engine::AddParameterChanges(ProcessData& data, int frames, int channelOverride) noexcept {
    IParameterChanges* changes = data.inputParameterChanges;
    if (!changes) return;
    const int32 count = changes->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        IParamValueQueue* queue = changes->getParameterData(i);
        if (!queue) continue;
        const auto id = static_cast<std::int32_t>(queue->getParameterId());
        if (IsSlotParamId(id) || id == kSceneParamId)
            ApplyParameterChange(id, *queue);
        else if (IsMidiProxyParamId(id))
            AddProxyPoints(*queue, frames, channelOverride);
    }
}

// Every point becomes one event: pitch bend for 129, a control change for
// 0..127; channel pressure is not played.
void Engine::AddProxyPoints(IParamValueQueue& queue, int frames, int channelOverride) noexcept {
    const auto id = static_cast<std::int32_t>(queue.getParameterId());
    const int k = MidiProxyController(id);
    if (k == kMidiProxyChannelPressure) return;
    const int channel = channelOverride >= 0 ? channelOverride : MidiProxyChannel(id);
    const int32 points = queue.getPointCount();
    bool any = false;
    for (int32 i = 0; i < points; ++i) {
        int32 offset = 0;
        ParamValue value = 0.0;
        if (queue.getPoint(i, offset, value) != kResultOk) continue;
        any = true;
        EngineEvent event;
        event.offset = ClampOffset(offset, frames);
        event.type = k == kMidiProxyPitchBend ? EngineEventType::kPitchBend : EngineEventType::kControlChange;
        event.channel = static_cast<std::uint8_t>(channel);
        event.data1 = static_cast<std::uint8_t>(k == kMidiProxyPitchBend ? 0 : k);
        event.value = value;
        events_.Add(event);
    }
    if (any && (k == kAllSoundOff || k == kAllNotesOff)) {
        const auto keep = static_cast<std::uint16_t>(~(1u << channel));
        for (std::uint16_t& mask : heldNoteMask_) mask &= keep;
    }
}

}  // namespace zelk
