/*
 * Sorts a block's events by offset and translates single events into MIDI voice messages or lane
 * moves. The sort merges insertion-sorted runs of 32 bottom-up, using the scratch array allocated
 * with the list, so sorting allocates nothing. Both stages keep equal offsets in the order they
 * were added.
 */
#include "engine/event_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/unit_interval.h"

namespace zelk {

namespace {

constexpr int kInsertionRun = 32;

// Halves away from zero; the argument is never negative here.
std::uint32_t RoundHalfUp(double v) noexcept { return static_cast<std::uint32_t>(std::floor(v + 0.5)); }

void InsertionSort(EngineEvent* first, int count) noexcept {
    for (int i = 1; i < count; ++i) {
        const EngineEvent e = first[i];
        int j = i;
        // The strict comparison stops at an equal offset, which keeps the run stable.
        while (j > 0 && first[j - 1].offset > e.offset) {
            first[j] = first[j - 1];
            --j;
        }
        first[j] = e;
    }
}

// Merges [a, a+na) and [b, b+nb) into out; ties take the left run first.
void Merge(const EngineEvent* a, int na, const EngineEvent* b, int nb, EngineEvent* out) noexcept {
    int i = 0, j = 0, k = 0;
    while (i < na && j < nb) out[k++] = (b[j].offset < a[i].offset) ? b[j++] : a[i++];
    while (i < na) out[k++] = a[i++];
    while (j < nb) out[k++] = b[j++];
}

}  // namespace

EventList::EventList() : events_(new EngineEvent[kMaxBlockEvents]), scratch_(new EngineEvent[kMaxBlockEvents]) {}

void EventList::SortByOffset() noexcept {
    const int n = size_;
    for (int start = 0; start < n; start += kInsertionRun)
        InsertionSort(events_.get() + start, std::min(kInsertionRun, n - start));
    if (n <= kInsertionRun) return;
    EngineEvent* from = events_.get();
    EngineEvent* to = scratch_.get();
    // Each pass doubles the run length and swaps the two buffers. 100 events take two passes,
    // widths 32 and 64, and end in events_; 40 events take one, end in scratch_ and are copied
    // back below.
    for (int width = kInsertionRun; width < n; width *= 2) {
        for (int left = 0; left < n; left += 2 * width) {
            // Both bounds stop at n, so a last run without a partner is merged with an empty one
            // and still reaches the other buffer.
            const int mid = std::min(left + width, n);
            const int right = std::min(left + 2 * width, n);
            Merge(from + left, mid - left, from + mid, right - mid, to + left);
        }
        std::swap(from, to);
    }
    if (from != events_.get()) std::copy(from, from + n, events_.get());
}

MidiVoiceMessage ToMidiVoiceMessage(const EngineEvent& event) noexcept {
    MidiVoiceMessage m;
    m.channel = event.channel;
    const double v = Clamp01(event.value);
    switch (event.type) {
        case EngineEventType::kNoteOn:
        case EngineEventType::kNoteOff:
            m.status = event.type == EngineEventType::kNoteOn ? 9 : 8;
            m.note = event.data1;
            m.velocity = static_cast<std::uint16_t>(RoundHalfUp(v * 65535.0));
            break;
        case EngineEventType::kControlChange:
            m.status = 11;
            m.controller = event.data1;
            // 0.5 rounds to 64, which shifted gives 0x80000000.
            m.controllerValue = RoundHalfUp(v * 127.0) << 25;
            break;
        case EngineEventType::kPitchBend:
            m.status = 14;
            m.pitchBend = static_cast<std::uint32_t>(std::nearbyint(v * 4294967295.0));
            break;
    }
    return m;
}

LaneModulation DecodeLaneModulation(const EngineEvent& event) noexcept {
    LaneModulation r;
    if (event.type != EngineEventType::kControlChange || !event.fromSequencer || !event.laneMove) return r;
    const int c = event.data1;
    const int t = c & 0x3F;
    if ((c & 0x80) || t < 1 || t > 11) return r;
    const int a = static_cast<int>(RoundHalfUp(Clamp01(event.value) * 127.0)) & 0x7F;
    // Bit 0x40 of the controller number extends the 7-bit value, so f spans 0..255 and 100 means
    // no change. Controller 0x45 with a 7-bit value of 22 gives target 5, f = 150 and amount 50.
    const int f = (c & 0x40) ? a + 128 : a;
    if (f > 200) {
        r.kind = LaneModulation::Kind::kDropped;
        return r;
    }
    r.kind = LaneModulation::Kind::kMove;
    r.target = t;
    r.amount = f - 100;
    return r;
}

}  // namespace zelk
