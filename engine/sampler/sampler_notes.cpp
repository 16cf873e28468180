// Note, controller and pitch-bend handling of the Sampler, and the choice
// and start of a slot's voice.
#include <algorithm>
#include <cmath>

#include "engine/sampler/sampler.h"
#include "engine/sampler/sound_math.h"

namespace zelk {

namespace {

// Turns MIDI voice messages into held-note state, pedal state, bend values and voice starts or
// releases. HandleMidi routes a message by its status; NoteOn offers the note to the slots, and
// StartSlotNote picks a voice, or glides the running one, and fills in its start values. heldMask_
// and heldCount_ describe the same keys and must change together, because pedal-up, all-notes-off
// and the activity bits rely on them. A voice's state lives both in tables_ and in voices_, so a
// release or a silence touches both. Mode 0 matches slots by channel, other modes by key.
constexpr int kSustainController = 64;
constexpr double kBendCentre = 2147483648.0;

// The cast turns a negative number into a huge unsigned one, so a single comparison rejects both
// ends of the range.
bool IsChannel(int c) noexcept { return static_cast<unsigned>(c) < static_cast<unsigned>(kMidiChannelCount); }
bool IsNote(int n) noexcept { return static_cast<unsigned>(n) < static_cast<unsigned>(kMidiNoteCount); }
bool IsSlot(int s) noexcept { return static_cast<unsigned>(s) < static_cast<unsigned>(kSlotCount); }

}  // namespace

std::optional<int> DecodeModulationValue(int controller, int value) noexcept {
    // Bit 0x40 of the controller number supplies the eighth bit of the value: with it set, a value
    // of 10 gives 138 and decodes to 38. Results run from -100 to 100; sums from 201 to 255 have
    // no meaning here and give nullopt.
    const int encoded = ((controller & 0x40) != 0 ? 128 : 0) + (value & 0x7F);
    if (encoded > 200) return std::nullopt;
    return encoded - 100;
}

void Sampler::HandleMidi(const MidiVoiceMessage& m, bool fromHost) noexcept {
    const int c = m.channel;
    switch (m.status) {
        case 9:
            if (m.velocity > 0) {
                // Rounds the velocity from 0..65535 to 0..127. The floor of 1 keeps a very soft
                // note a note: 100 would round to 0, which stands for a note-off.
                NoteOn(c, m.note, std::max(1, (m.velocity * 127 + 32767) / 65535));
                return;
            }
            NoteOff(c, m.note);
            return;
        case 8:
            NoteOff(c, m.note);
            return;
        case 14:
            // The centre 2147483648 maps to 0 and the lowest value 0 to -1; the highest value,
            // 4294967295, lands just under 1.
            SetPitchBend(c, std::clamp((static_cast<double>(m.pitchBend) - kBendCentre) / kBendCentre, -1.0, 1.0));
            return;
        case 11: {
            // Keep the whole number so that numbers above 127 reach no table.
            const int k = m.controller > 0x7FFFFFFFu ? -1 : static_cast<int>(m.controller);
            // The shift keeps the top 7 of the 32 bits, so the value handed on is 0..127.
            HandleControlChange(c, k, static_cast<int>(m.controllerValue >> 25), fromHost);
            return;
        }
        default:
            return;
    }
}

void Sampler::HandleControlChange(int c, int k, int v, bool fromHost) noexcept {
    if (k == kSustainController) SetSustain(c, v >= 64);
    if (k == kAllNotesOffController) AllNotesOff(c);
    if (k == kAllSoundOffController) AllSoundOff(c);
    lastController_.Record(k, c);
    // Learned scene changes are taken from the host alone, while the capture and apply steps below
    // run for either source.
    if (fromHost && k >= kMinLearnedController && k <= kMaxLearnedController) {
        const int scene = LearnedSceneForController(mappings_, k, v);
        if (scene >= 0) sceneCommands_.Push(scene);  // a full ring drops it
    }
    CaptureLearnedController(c, k, v);
    ApplyLearnedController(c, k, v);
}

void Sampler::CaptureLearnedController(int c, int k, int v) noexcept {
    if (k < kMinLearnedController || k > kMaxLearnedController) return;
    // One controller may be mapped to several parameters, so the search goes on after a match.
    // Scene parameters are captured here too, though ApplyLearnedController skips them.
    for (int j = 0; j < kSlotParamCount; ++j)
        if (mappings_[j] == k) learned_[j] = LearnedControllerRow{sampleCounter_, std::clamp(v, 0, 127), c, true};
}

void Sampler::ApplyLearnedController(int c, int k, int v) noexcept {
    if (k < kMinLearnedController || k > kMaxLearnedController) return;
    for (int j = 0; j < kSlotParamCount; ++j) {
        if (IsSceneSlotParam(j) || mappings_[j] != k) continue;
        const int value = MidiValueToSlotParam(j, v);
        for (int s = 0; s < kSlotCount; ++s)
            if (settings_.slots[s].channel == c + 1 && EditSlotSetting(s, j, value)) PostParameterChange(s, j, value);
    }
}

void Sampler::MarkNoteHeld(int c, int n) noexcept {
    if (!IsChannel(c) || !IsNote(n)) return;
    const auto bit = static_cast<std::uint16_t>(1u << c);
    // A repeated note-on without a note-off between must not count twice, or heldCount_ would stay
    // above zero after the key is up.
    if ((heldMask_[n] & bit) != 0) return;
    heldMask_[n] |= bit;
    ++heldCount_[c];
}

void Sampler::ClearNoteHeld(int c, int n) noexcept {
    if (!IsChannel(c) || !IsNote(n)) return;
    const auto bit = static_cast<std::uint16_t>(1u << c);
    if ((heldMask_[n] & bit) == 0) return;
    heldMask_[n] = static_cast<std::uint16_t>(heldMask_[n] & ~bit);
    heldCount_[c] = std::max(0, heldCount_[c] - 1);
}

void Sampler::NoteOn(int c, int n, int v) noexcept {
    MarkNoteHeld(c, n);
    // Outside mode 0 the slot was chosen by key, so its voice is stored with kAnyChannel and a
    // note-off from another channel can still release it.
    const int voiceChannel = settings_.mode != 0 ? kAnyChannel : c;
    for (int s = 0; s < kSlotCount; ++s)
        if (SlotAnswersNote(s, c, n)) StartSlotNote(s, n, v, voiceChannel);
}

bool Sampler::SlotAnswersNote(int s, int c, int n) const noexcept {
    const SlotSettings& slot = settings_.slots[s];
    // In mode 0 the note does not matter for the choice, as it sets the pitch; in the other modes
    // the channel does not matter. A slot whose start is not below its end stays silent.
    const bool answers = settings_.mode == 0 ? slot.channel == c + 1 : slot.key == n;
    return answers && slot.sample_start_smpl < slot.sample_end_smpl && IsSlotAudible(s);
}

void Sampler::NoteOff(int c, int n) noexcept {
    if (IsChannel(c)) {
        ClearNoteHeld(c, n);
        // With the pedal down the key counts as up, but the release is put off: the channel's bit
        // in sustainedMask_ leaves it to SetSustain.
        if (sustain_[c] && IsNote(n)) {
            sustainedMask_[n] = static_cast<std::uint16_t>(sustainedMask_[n] | (1u << c));
            return;
        }
    }
    ReleaseNote(IsChannel(c) ? c : kAnyChannel, n);
}

void Sampler::ReleaseNote(int c, int n) noexcept {
    for (int s = 0; s < kSlotCount; ++s) {
        for (int v = 0; v < kVoicesPerSlot; ++v) {
            VoiceTableEntry& e = tables_[s].entries[v];
            if (e.state != VoiceSlotState::kHeld || e.note != n) continue;
            // kAnyChannel on either side matches; otherwise the channels must be equal. Voices
            // already released are passed over above, so their release is not started again.
            if (c != kAnyChannel && e.channel != kAnyChannel && e.channel != c) continue;
            e.state = VoiceSlotState::kReleased;
            voices_[s][v].Release();
        }
    }
}

void Sampler::SetSustain(int c, bool on) noexcept {
    if (!IsChannel(c)) return;
    sustain_[c] = on;
    if (on) return;
    const auto bit = static_cast<std::uint16_t>(1u << c);
    for (int n = 0; n < kMidiNoteCount; ++n) {
        if ((sustainedMask_[n] & bit) == 0) continue;
        sustainedMask_[n] = static_cast<std::uint16_t>(sustainedMask_[n] & ~bit);
        // A key struck again while the pedal was down is held once more, so its voices go on until
        // its own note-off.
        if ((heldMask_[n] & bit) == 0) ReleaseNote(c, n);
    }
}

void Sampler::AllNotesOff(int c) noexcept {
    if (!IsChannel(c)) return;
    for (int n = 0; n < kMidiNoteCount; ++n)
        if ((heldMask_[n] & (1u << c)) != 0) NoteOff(c, n);
}

void Sampler::AllSoundOff(int c) noexcept {
    if (!IsChannel(c)) return;
    const auto keep = static_cast<std::uint16_t>(~(1u << c));
    for (int n = 0; n < kMidiNoteCount; ++n) {
        // Clears this channel's bit and leaves the other 15, so notes held on other channels stay
        // counted. The pedal state itself is not changed.
        heldMask_[n] &= keep;
        sustainedMask_[n] &= keep;
    }
    heldCount_[c] = 0;
    KillChannelVoices(c);
}

void Sampler::SilenceVoice(int s, int v) noexcept {
    voices_[s][v].Silence();
    tables_[s].Free(v);
    noteValues_[s][v] = VoiceNoteValues{};
}

void Sampler::KillChannelVoices(int c) noexcept {
    for (int s = 0; s < kSlotCount; ++s) {
        for (int v = 0; v < kVoicesPerSlot; ++v) {
            const VoiceTableEntry& e = tables_[s].entries[v];
            if (e.channel != c && e.channel != kAnyChannel) continue;
            // A released voice may still sound, so the table's state and the voice's own activity
            // are both asked. Voices stored with kAnyChannel are stopped whichever channel asks.
            if (voices_[s][v].Active() || e.state != VoiceSlotState::kFree) SilenceVoice(s, v);
        }
    }
}

void Sampler::SetPitchBend(int c, double bend) noexcept {
    if (!IsChannel(c)) return;
    const double b = std::clamp(bend, -1.0, 1.0);
    pitchBend_[c] = b;
    // Outside mode 0 slots are not tied to a channel, so SlotBendRatio gives them the latest bend
    // from whichever channel sent it.
    lastBend_ = b;
}

double Sampler::SlotBendRatio(int slot) const noexcept {
    if (!IsSlot(slot)) return 1.0;
    const double b = settings_.mode != 0
                         ? lastBend_
                         : pitchBend_[std::clamp(settings_.slots[slot].channel - 1, 0, kMidiChannelCount - 1)];
    return BendRatio(b);
}

void Sampler::SetModulation(int channel, int target, int value) noexcept {
    // Targets count from 1 here and from 0 in the stored offsets, hence the target - 1 below.
    if (target < 1 || target > kModulationTargetCount) return;
    const int v = std::clamp(value, -100, 100);
    const int c = std::clamp(channel, 0, kMidiChannelCount - 1);
    for (int s = 0; s < kSlotCount; ++s)
        if (settings_.mode == 1 || std::clamp(settings_.slots[s].channel, 1, kMidiChannelCount) == c + 1)
            SetModulationOffset(s, target - 1, v);
}

void Sampler::ApplySequencerTargetMasks(const std::uint16_t* masks) noexcept {
    if (masks == nullptr) return;
    std::uint16_t all = 0;
    for (int c = 0; c < kMidiChannelCount; ++c) all = static_cast<std::uint16_t>(all | masks[c]);
    for (int s = 0; s < kSlotCount; ++s) {
        const std::uint16_t mask =
            settings_.mode == 1 ? all : masks[std::clamp(settings_.slots[s].channel, 1, kMidiChannelCount) - 1];
        for (int t = 1; t <= kModulationTargetCount; ++t)
            if ((mask & (1u << (t - 1))) == 0) SetModulationOffset(s, t - 1, 0);
    }
}

double Sampler::RandomUnit() noexcept {
    // A xorshift step: a zero state would stay zero for good, so random_ must start non-zero. The
    // result is then above 0 and below 1.
    std::uint32_t x = random_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_ = x;
    return x / 4294967296.0;
}

bool Sampler::TryLegatoGlide(int s, const SlotSettings& e, int n, int channel, double rate) noexcept {
    VoiceTableEntry& entry = tables_[s].entries[0];
    SamplerVoice& voice = voices_[s][0];
    if (settings_.mode != 0 || e.portamento_time <= 0 || entry.state != VoiceSlotState::kHeld || !voice.Active())
        return false;
    voice.Glide(rate, GlideDecay(std::min(e.portamento_time, 100), renderRate_));
    // The entry takes the new note, so the old key's note-off no longer matches and cannot cut the
    // glide. noteValues_ stays, which keeps the first note's velocity and spread.
    entry = VoiceTableEntry{VoiceSlotState::kHeld, n, channel, ++stampCounter_};
    return true;
}

void Sampler::StartSlotNote(int s, int n, int v, int channel) noexcept {
    if (!IsSlot(s) || !samples_[s].Playable()) return;
    const SlotSettings e = ModulatedSettings(settings_.slots[s], modulation_[s]);
    const bool mono = e.voice_mode == 1;
    // Mono plays on voice 0 alone; voices left over from polyphonic playing are stopped first.
    if (mono)
        for (int i = 1; i < kVoicesPerSlot; ++i)
            if (voices_[s][i].Active()) SilenceVoice(s, i);
    const SampleRegion region = ComputeSampleRegion(e);
    const double u = RandomUnit();
    double start = region.start;
    // The start moves into the region by a random share: 50 per cent, u = 0.5 and 1000 frames add
    // 250.
    if (e.random_start_perc > 0) start += std::min(e.random_start_perc, 100) * u * (region.end - region.start) * 0.01;
    const double rate = SlotPitchRatio(e, n) * samples_[s].sampleRate / renderRate_;
    if (mono && TryLegatoGlide(s, e, n, channel, rate)) return;

    int w = e.output_spread;
    // Notes alternate sides: a spread of 30 gives PanGains(20), then PanGains(80). A glide returns
    // before this and does not use up a turn.
    if (w != 0 && !spreadToggle_[s]) w = -w;
    spreadToggle_[s] = !spreadToggle_[s];
    const StereoGains spread = PanGains(w + 50);
    const StereoGains pan = OutputPanGains(e.output_pan);
    const float level = static_cast<float>(e.output_level * 0.01);
    const float curve = VelocityCurve(v);
    const float velocityGain = VelocityAmount(curve, e.vel_to_level);

    const std::uint64_t stamp = ++stampCounter_;
    const int chosen = mono ? 0 : tables_[s].PickVoice();
    tables_[s].entries[chosen] = VoiceTableEntry{VoiceSlotState::kHeld, n, channel, stamp};
    // Kept per voice so that RefreshVoice can work out the gains again when settings change during
    // the note.
    noteValues_[s][chosen] = VoiceNoteValues{w, curve, NormalisedVelocity(v)};

    VoiceStart start_{};
    start_.samples = samples_[s].samples;
    start_.count = samples_[s].count;
    start_.sampleRate = samples_[s].sampleRate;
    start_.region = region;
    start_.loopMode = e.loop_mode;
    start_.rate = rate;
    start_.startPosition = start;
    start_.sampleGain = static_cast<float>(DbGain(e.sample_gain_db));
    start_.targetLeft = velocityGain * spread.left * pan.left * level;
    start_.targetRight = velocityGain * spread.right * pan.right * level;
    start_.attackLength = AttackLength(e.env_attack, renderRate_);
    start_.releaseLength = ReleaseLength(e.env_release, renderRate_);
    voices_[s][chosen].Start(start_);
}

}  // namespace zelk
