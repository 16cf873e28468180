// Playback of four voices at once: positions, envelopes and LFOs in lanes,
// every event (an end, a loop boundary, an envelope stage ending, a stop)
// rendered for its frame by the voice's own code. A voice the lanes do not
// follow (a glide under way, its own LFO on the pitch) plays alone.
#include <cmath>
#include <limits>

#include <emmintrin.h>

#include "engine/sampler/voice_bank.h"
#include "engine/sampler/voice_bank_storage.h"

namespace zelk {

namespace {
constexpr std::uint64_t kYes = ~std::uint64_t{0};
constexpr double kInfinity = std::numeric_limits<double>::infinity();
std::uint64_t Mask(bool b) noexcept { return b ? kYes : 0; }
}  // namespace

bool VoiceBank::GatherReadLane(ReadLanes& r, int l, int entry) noexcept {
    const Entry& e = entries_[entry];
    const SamplerVoice& v = *e.voice;
    const VoiceLfo& lfo = v.lfo_;
    const bool ownLfo = e.lfo == nullptr;
    if (v.glideOffset_ != 0.0 || (ownLfo && lfo.depth_ > 0.0 && lfo.target_ == 0) || v.samples_ == nullptr ||
        v.count_ <= 0)
        return false;
    const SampleRegion& g = v.region_;
    const bool forward = v.direction_ > 0.0;
    r.position[l] = v.position_;
    r.step[l] = v.direction_ * v.rate_ * v.bendRatio_;
    r.glideRatio[l] = v.glideRatio_;
    double boundary = 0.0;
    if (v.state_ == PlaybackState::kPlaying) {
        boundary = g.end;
    } else if (!(g.loopEnd - g.loopStart > 0.0)) {
        boundary = forward ? -kInfinity : kInfinity;  // the loop holds the position: every frame is the voice's
    } else {
        boundary = forward ? g.loopEnd : g.loopStart;
    }
    r.upper[l] = forward ? boundary : kInfinity;
    r.lower[l] = forward ? -kInfinity : boundary;
    r.loopEnd[l] = g.loopEnd;
    r.loopStart[l] = g.loopStart;
    r.loopLength[l] = g.loopEnd - g.loopStart;
    r.crossfade[l] = g.crossfade;
    r.count[l] = v.count_;
    r.lastIndex[l] = v.count_ - 1;
    r.forward[l] = Mask(forward);
    r.crossfades[l] = Mask(v.loopMode_ == 1 && g.loopOn && g.loopEnd - g.loopStart > 0.0 && g.crossfade > 0.0);
    r.alive[l] = kYes;
    r.stopping[l] = Mask(v.state_ == PlaybackState::kStopped || v.env_.state == EnvelopeState::kDone);
    r.level[l] = v.env_.level;
    r.attack[l] = v.env_.attackIncrement;
    r.release[l] = v.env_.releaseDecrement;
    r.attacking[l] = Mask(v.env_.state == EnvelopeState::kAttack);
    r.releasing[l] = Mask(v.env_.state == EnvelopeState::kRelease);
    r.phase[l] = lfo.phase_;
    r.counter[l] = lfo.counter_;
    r.sine[l] = lfo.sin_;
    r.cosine[l] = lfo.cos_;
    r.stepSine[l] = lfo.stepSin_;
    r.stepCosine[l] = lfo.stepCos_;
    r.increment[l] = lfo.increment_;
    r.depth[l] = lfo.depth_;
    r.delay[l] = lfo.delay_;
    r.inverseDelay[l] = lfo.inverseDelay_;
    r.ownLfo[l] = Mask(ownLfo);
    r.lfoToLowPass[l] = Mask(lfo.depth_ > 0.0 && lfo.target_ == 1);
    r.delayed[l] = Mask(lfo.delay_ > 0.0);
    r.sampleGain[l] = v.sampleGain_;
    r.samples[l] = v.samples_;
    return true;
}

// The most the frames multiply a step by (at least 1), and whether any
// moves the pitch. Two lanes of maxima per register: max(pitch, most) is
// pitch > most ? pitch : most, so a NaN never becomes the most; and as the
// most is never a NaN, any order of the maxima gives the same.
static SlotLfoScan ScanPitch(const LfoPoint* frames, int n) noexcept {
    const __m128d one = _mm_set1_pd(1.0);
    // Mostly no frame moves it (a NaN does): then the most is 1.
    __m128d any = _mm_setzero_pd();
    int i = 0;
    for (; i + 2 <= n; i += 2)
        any = _mm_or_pd(
            any, _mm_cmpneq_pd(_mm_loadh_pd(_mm_load_sd(&frames[i].pitchRatio), &frames[i + 1].pitchRatio), one));
    if (i < n) any = _mm_or_pd(any, _mm_cmpneq_sd(_mm_load_sd(&frames[i].pitchRatio), one));
    if (_mm_movemask_pd(any) == 0) return {frames, 1.0, false};
    __m128d most0 = one, most1 = one, moves = _mm_setzero_pd();
    i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128d a = _mm_unpacklo_pd(_mm_loadu_pd(&frames[i].pitchRatio), _mm_loadu_pd(&frames[i + 1].pitchRatio));
        const __m128d b =
            _mm_unpacklo_pd(_mm_loadu_pd(&frames[i + 2].pitchRatio), _mm_loadu_pd(&frames[i + 3].pitchRatio));
        most0 = _mm_max_pd(a, most0);
        most1 = _mm_max_pd(b, most1);
        moves = _mm_or_pd(moves, _mm_or_pd(_mm_cmpneq_pd(a, one), _mm_cmpneq_pd(b, one)));  // a NaN too
    }
    for (; i < n; ++i) {
        const __m128d pitch = _mm_load_sd(&frames[i].pitchRatio);
        most0 = _mm_move_sd(most0, _mm_max_sd(pitch, most0));
        moves = _mm_or_pd(moves, _mm_cmpneq_sd(pitch, one));
    }
    const __m128d most = _mm_max_pd(most0, most1);
    return {frames, _mm_cvtsd_f64(_mm_max_sd(most, _mm_unpackhi_pd(most, most))), _mm_movemask_pd(moves) != 0};
}

// Where a lane reads its slot LFO's frames of the piece (steady frames on
// its own LFO), and how far they move its pitch: once per slot and piece,
// as the lanes of a slot share their frames.
static void FillSlotLfoLanes(ReadLanes& r, SlotLfoScan& scan, int l, const LfoPoint* slotLfo, int n,
                             const LfoPoint* steady) noexcept {
    r.slotLfo[l] = slotLfo != nullptr ? slotLfo : steady;
    if (slotLfo == nullptr) {
        r.maxPitch[l] = 1.0;
        r.pitchMoves[l] = false;
        return;
    }
    if (slotLfo != scan.frames) scan = ScanPitch(slotLfo, n);
    r.maxPitch[l] = scan.pitch;
    r.pitchMoves[l] = scan.moves;
}

// A lane no voice takes: it reads silence, never has an event and steps
// nothing the later stages look at.
static void EmptyReadLane(ReadLanes& r, int l, const float* silence, const LfoPoint* steady) noexcept {
    r.position[l] = r.step[l] = r.glideRatio[l] = 0.0;
    r.upper[l] = kInfinity;
    r.lower[l] = -kInfinity;
    r.loopEnd[l] = r.loopStart[l] = r.loopLength[l] = r.crossfade[l] = 0.0;
    r.count[l] = 1.0;
    r.lastIndex[l] = 0.0;
    r.forward[l] = r.crossfades[l] = r.alive[l] = r.stopping[l] = 0;
    r.level[l] = r.attack[l] = r.release[l] = 0.0;
    r.attacking[l] = r.releasing[l] = 0;
    r.phase[l] = r.counter[l] = r.sine[l] = r.cosine[l] = 0.0;
    r.stepSine[l] = r.stepCosine[l] = r.increment[l] = r.depth[l] = r.delay[l] = r.inverseDelay[l] = 0.0;
    r.ownLfo[l] = kYes;
    r.lfoToLowPass[l] = r.delayed[l] = 0;
    r.sampleGain[l] = 0.0f;
    r.samples[l] = silence;
    r.slotLfo[l] = steady;
    r.maxPitch[l] = 1.0;
    r.pitchMoves[l] = false;
}

// The group's lanes for the piece: a lane that holds the same voice as in
// the piece before, its stamp unmoved, carries on as the read left it (the
// position, the envelope level and the LFO were written back from it),
// only the own LFO's sine taken again for the render's re-sync. Then where
// it reads its slot LFO and which frames' offsets are read. False when a
// voice must play alone. Inlined into its one caller.
[[gnu::always_inline]] inline bool VoiceBank::TakeReadLanes(int g, int base, int n) noexcept {
    Storage& st = *storage_;
    ReadLanes& r = st.reads[g];
    const int used = st.used[g];
    const std::uint64_t previous = st.piece - 1;  // in a local: the lanes' stores could alias it
    std::uint64_t offsetFrames = std::uint64_t{1} << (n - 1);
    for (int l = 0; l < used; ++l) {
        const int k = st.lanes[g][l];
        const Entry& e = entries_[k];
        const SamplerVoice& v = *e.voice;
        const bool own = e.lfo == nullptr;
        const std::uint32_t stamp = v.ReadStamp();
        KeptRead& kept = st.keptReads[g][l];
        offsetFrames |= v.Filter().LfoReadBits(n);
        if (kept.voice == &v && kept.stamp == stamp && kept.piece == previous && kept.ownLfo == own) {
            if (own) {  // its steady slot LFO frames stay as the piece before left them
                r.sine[l] = v.lfo_.sin_;
                r.cosine[l] = v.lfo_.cos_;
                continue;
            }
        } else if (GatherReadLane(r, l, k)) {
            kept = KeptRead{&v, stamp, 0, own, false};
        } else {
            ForgetReads(g);
            return false;
        }
        FillSlotLfoLanes(r, st.lfoScan, l, own ? nullptr : e.lfo + base, n, st.steadyLfo.data());
    }
    r.offsetFrames = offsetFrames;
    for (int l = used; l < kLanes; ++l) {
        KeptRead& kept = st.keptReads[g][l];
        if (kept.empty) continue;
        EmptyReadLane(r, l, st.silentSample, st.steadyLfo.data());
        kept = KeptRead{nullptr, 0, 0, false, true};
    }
    return true;
}

void VoiceBank::ForgetReads(int g) noexcept { storage_->keptReads[g].fill(KeptRead{}); }

// Inlined: it runs for every lane of every piece.
[[gnu::always_inline]] inline void VoiceBank::ScatterReadLane(const ReadLanes& r, int l, int entry) const noexcept {
    const Entry& e = entries_[entry];
    SamplerVoice& v = *e.voice;
    v.position_ = r.position[l];
    v.env_.level = r.level[l];
    if (e.lfo == nullptr) {
        v.lfo_.phase_ = r.phase[l];
        v.lfo_.counter_ = r.counter[l];
        v.lfo_.sin_ = r.sine[l];
        v.lfo_.cos_ = r.cosine[l];
    }
}

// Voices the lanes do not follow play alone, into the group's rows.
void VoiceBank::ReadAlone(int g, int base, int n) noexcept {
    Storage& st = *storage_;
    LaneGroup& q = st.groups[g];
    ForgetReads(g);  // the voices' own code moves them
    st.whole[g] = st.used[g] == kLanes;
    for (int l = 0; l < st.used[g]; ++l) {
        const int k = st.lanes[g][l];
        Entry& e = entries_[k];
        e.count = e.voice->ReadPiece(st.x[k], st.lfo[k], st.envelope[k], n, e.lfo != nullptr ? e.lfo + base : nullptr);
        if (e.count < n) e.done = true;
        st.whole[g] = st.whole[g] && e.count == n;
        for (int i = 0; i < e.count; ++i) {
            q.x[i][l] = st.x[k][i];
            q.envelope[i][l] = st.envelope[k][i];
            q.lfoOffset[i][l] = st.lfo[k][i];
        }
    }
}

[[gnu::always_inline]] inline void VoiceBank::ReadGroup(int g, int base, int n) noexcept {
    Storage& st = *storage_;
    ReadLanes& r = st.reads[g];
    LaneGroup& q = st.groups[g];
    const int used = st.used[g];
    const int* lanes = st.lanes[g].data();
    if (g == 0) st.lfoScan.frames = nullptr;  // a new piece: new frames behind the same pointers
    if (!TakeReadLanes(g, base, n)) {
        ReadAlone(g, base, n);
        return;
    }
    r.x = q.x;
    r.envelope = q.envelope;
    r.lfoOffset = q.lfoOffset;
    int counts[kLanes] = {n, n, n, n};
    bool ended = false;  // some lane's voice ended in the piece
    int i = 0;
    while (i < n) {
        std::uint32_t events = 0;
        const int at = kernels_->read(r, i, n, events);
        if (at >= n) break;
        for (int l = 0; l < used; ++l) {
            if ((events >> l & 1u) == 0) continue;
            const int k = lanes[l];
            Entry& e = entries_[k];
            ScatterReadLane(r, l, k);
            float x = 0.0f, envelope = 0.0f;
            double offset = 0.0;
            const int done =
                e.voice->ReadPiece(&x, &offset, &envelope, 1, e.lfo != nullptr ? e.lfo + base + at : nullptr);
            if (done == 0) {
                counts[l] = at;
                ended = true;
                r.alive[l] = 0;
            } else {
                GatherReadLane(r, l, k);
                st.keptReads[g][l].stamp = e.voice->ReadStamp();
                q.x[at][l] = x;
                q.envelope[at][l] = envelope;
                q.lfoOffset[at][l] = offset;
            }
        }
        i = at + 1;
    }
    const std::uint64_t piece = st.piece;  // in locals: the voices' stores could alias them
    KeptRead* kept = st.keptReads[g].data();
    for (int l = 0; l < used; ++l) {
        const int k = lanes[l];
        Entry& e = entries_[k];
        if (r.alive[l] != 0) {
            ScatterReadLane(r, l, k);
            kept[l].piece = piece;
        } else {
            kept[l] = KeptRead{};
        }
        e.count = counts[l];
        if (counts[l] < n) e.done = true;
    }
    st.whole[g] = used == kLanes && !ended;
}

// Each group in turn, in one call: the groups share its setup.
void VoiceBank::ReadGroups(int groupCount, int base, int n) noexcept {
    for (int g = 0; g < groupCount; ++g) ReadGroup(g, base, n);
}

}  // namespace zelk
