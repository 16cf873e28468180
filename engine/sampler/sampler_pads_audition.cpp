// The editor's direct ways to sound: pad notes, the audition of a slot's raw
// sample, and the activity bits that light the played slots.
#include <algorithm>
#include <cmath>

#include "engine/sampler/sampler.h"
#include "engine/sampler/sound_math.h"

namespace zelk {

namespace {

// Lets the editor sound a slot without MIDI, by pad notes or by an audition of the raw sample, and
// reports which slots are being played. Audition commands travel through a mailbox and volume
// through an atomic; TakeAudition turns both into audition_, which MixAudition then plays on from
// one render to the next. Pads come from a queue and share StartSlotNote with MIDI notes. In a
// render, pads are drained and the audition taken before the slots are mixed.
constexpr int kPadVelocity = 100;
constexpr int kAuditionMaxDb = 12;
constexpr float kAuditionBaseGain = 0.70710677f;

bool IsSlot(int s) noexcept { return static_cast<unsigned>(s) < static_cast<unsigned>(kSlotCount); }
bool IsNote(int n) noexcept { return static_cast<unsigned>(n) < static_cast<unsigned>(kMidiNoteCount); }

}  // namespace

void Sampler::StartAudition(int slot, int startFrame, int endFrame, int gainDb) {
    // A slot number too high is dropped here and leaves a running audition alone; a negative one
    // is still published and ends it in TakeAudition.
    if (slot > kSlotCount - 1) return;
    auto command = std::make_unique<AuditionCommand>();
    *command = AuditionCommand{1, slot, startFrame, endFrame, gainDb};
    auditionMailbox_.Publish(std::move(command));
}

void Sampler::StopAudition() { auditionMailbox_.Publish(std::make_unique<AuditionCommand>()); }

float Sampler::SetAuditionVolume(float volume) noexcept {
    // NaN is caught first because clamp would let it through. The range 0..100 becomes 0..1, so 50
    // is stored as 0.5.
    const float v = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 100.0f) * 0.01f;
    auditionVolume_.store(v, std::memory_order_relaxed);
    return v;
}

bool Sampler::SetBypassIndividualOuts(bool bypass) noexcept {
    bypassShared_.store(bypass, std::memory_order_relaxed);
    return bypass;
}

void Sampler::TakeAudition() noexcept {
    std::unique_ptr<AuditionCommand> command = auditionMailbox_.Take();
    if (command) {
        // Whatever command arrives, the running audition ends first; a new one begins only if the
        // slot and its sample allow it.
        audition_.active = false;
        const AuditionCommand c = *command;
        if (c.on != 0 && IsSlot(c.slot) && samples_[c.slot].Playable()) {
            const std::int32_t count = samples_[c.slot].count;
            const std::int32_t start = std::clamp(c.startFrame, 0, count - 1);
            // The end is clamped after the start, so at least one frame remains: with 1000 frames,
            // a start of 1200 and an end of 500 become 999 and 1000.
            const std::int32_t end = std::clamp(c.endFrame, start + 1, count);
            const int db = std::clamp(c.gainDb, -kAuditionMaxDb, kAuditionMaxDb);
            audition_.slot = c.slot;
            audition_.startFrame = start;
            audition_.endFrame = end;
            audition_.gain = static_cast<float>(DbGain(db)) * kAuditionBaseGain;
            audition_.position = start;
            audition_.active = true;
        }
        auditionMailbox_.Park(command);
    }
    // Read outside the command branch, so a volume change also reaches an audition already
    // running.
    audition_.volume = std::clamp(auditionVolume_.load(std::memory_order_relaxed), 0.0f, 1.0f);
}

// Raw sample, no interpolation, nearest frame below the position.
void Sampler::MixAudition(float* left, float* right, int frames) noexcept {
    if (!audition_.active) return;
    const SlotSample& sample = samples_[audition_.slot];
    if (!sample.Playable()) {
        audition_.active = false;
        return;
    }
    // Sample frames per output frame: 44100 over 48000 gives 0.91875. The position keeps its
    // fraction between renders, so block borders cause no drift.
    const double step = sample.sampleRate / renderRate_;
    const float factor = audition_.gain * audition_.volume;
    double position = audition_.position;
    for (int j = 0; j < frames; ++j) {
        const auto i = static_cast<std::int64_t>(position);
        // Tested before the read, because endFrame is one past the last frame to play.
        if (i >= audition_.endFrame) {
            audition_.active = false;
            break;
        }
        const float s = sample.samples[i] * factor;
        left[j] += s;
        right[j] += s;
        position += step;
    }
    audition_.position = position;
}

void Sampler::DrainPadNotes() noexcept {
    PadNote pad;
    while (padNotes_.Pop(pad)) {
        if (pad.on != 0)
            StartPadNote(pad.slot, pad.note);
        else
            ReleasePadNote(pad.slot, pad.note);
    }
}

// Pads ignore the slot's channel and key; their voices answer only pad offs.
void Sampler::StartPadNote(int slot, int note) noexcept {
    // A press on a muted or soloed-out slot is ignored entirely, so it does not count as held
    // either.
    if (!IsSlot(slot) || !IsSlotAudible(slot)) return;
    if (IsNote(note)) SetPadHeld(slot, note, true);
    StartSlotNote(slot, note, kPadVelocity, kPadChannel);
}

void Sampler::ReleasePadNote(int slot, int note) noexcept {
    // Audibility is not asked here: a pad pressed before the slot was muted must still be released
    // and uncounted.
    if (!IsSlot(slot)) return;
    if (IsNote(note)) SetPadHeld(slot, note, false);
    for (int v = 0; v < kVoicesPerSlot; ++v) {
        VoiceTableEntry& e = tables_[slot].entries[v];
        // Matches by note and not by channel, and the sustain pedal does not delay it.
        if (e.state != VoiceSlotState::kHeld || e.note != note) continue;
        e.state = VoiceSlotState::kReleased;
        voices_[slot][v].Release();
    }
}

void Sampler::SetPadHeld(int slot, int note, bool held) noexcept {
    bool& h = padHeld_[slot][note];
    // The count moves only when the flag flips, so a repeated press or release leaves it right.
    // Callers check slot and note first, as both index the table directly.
    if (h != held) padHeldCount_[slot] += held ? 1 : -1;
    h = held;
}

// Held notes, not sound: a slot without a sample or in its release tail
// shows nothing.
std::uint32_t Sampler::SlotActivity() const noexcept {
    bool anySolo = false;
    for (const SlotSettings& slot : settings_.slots) anySolo = anySolo || slot.solo;
    std::uint32_t bits = 0;
    for (int s = 0; s < kSlotCount; ++s) {
        const SlotSettings& slot = settings_.slots[s];
        // While a solo is set anywhere, solo alone decides and mute is not looked at.
        if (anySolo ? !slot.solo : slot.mute) continue;  // as IsSlotAudible
        const bool played =
            padHeldCount_[s] > 0 ||
            (settings_.mode == 0 ? heldCount_[std::clamp(slot.channel - 1, 0, kMidiChannelCount - 1)] > 0
                                 : heldMask_[std::clamp(slot.key, 0, 127)] != 0);
        // Bit s stands for slot s: slots 0 and 2 played give 5.
        if (played) bits |= 1u << s;
    }
    return bits;
}

}  // namespace zelk
