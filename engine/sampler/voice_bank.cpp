#include "engine/sampler/voice_bank.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "engine/sampler/denormals.h"
#include "engine/sampler/voice_bank_storage.h"

namespace zelk {

static_assert(kPieceFrames == SamplerVoice::kRenderChunk, "a piece is a voice's render chunk");

VoicePath BestVoicePath() noexcept { return ProcessorHasAvx2() ? VoicePath::kAvx2Lanes : VoicePath::kScalarLanes; }

namespace {
std::atomic<std::int32_t> defaultPath{-1};
}

// The lanes give the voice-by-voice samples bit for bit (checked in the
// sanitizer and the Release builds), so the best of them is the default.
VoicePath DefaultVoicePath() noexcept {
    const std::int32_t p = defaultPath.load(std::memory_order_relaxed);
    return p < 0 ? BestVoicePath() : static_cast<VoicePath>(p);
}

void SetDefaultVoicePath(VoicePath path) noexcept {
    defaultPath.store(static_cast<std::int32_t>(path), std::memory_order_relaxed);
}

bool ProcessorHasAvx2() noexcept {
    static const bool has = [] {
        __builtin_cpu_init();  // also when asked before libgcc's own constructors ran
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

VoiceBank::VoiceBank() : storage_(std::make_unique<Storage>()) { SetPath(DefaultVoicePath()); }

VoiceBank::~VoiceBank() = default;

void VoiceBank::SetPath(VoicePath path) noexcept {
    if (path == VoicePath::kAvx2Lanes && !ProcessorHasAvx2()) path = VoicePath::kScalarLanes;
    path_ = path;
    kernels_ = path == VoicePath::kAvx2Lanes ? &Avx2LaneKernels() : &ScalarLaneKernels();
    for (int g = 0; g < kLaneGroupCount; ++g) ForgetReads(g);  // each kernel takes its lanes afresh
}

SlotFilterDesigns& VoiceBank::Designs(int slot) noexcept { return storage_->designs[slot]; }

void VoiceBank::AddVoices(SamplerVoice* voices, std::uint32_t queued, int slot, const LfoPoint* slotLfo, float* left,
                          float* right) noexcept {
    int k = count_;  // in a local: the entries' stores could alias the member
    for (; queued != 0 && k < kSamplerVoiceCount; queued &= queued - 1) {
        // The rest of the entry is set as the render goes.
        Entry& e = entries_[k++];
        e.voice = &voices[std::countr_zero(queued)];
        e.lfo = slotLfo;
        e.left = left;
        e.right = right;
        e.slot = slot;
    }
    count_ = k;
}

void VoiceBank::Render(int frames) noexcept {
    if (frames <= 0 || count_ == 0) return;
    const ScopedFlushDenormals noDenormals;
    if (path_ == VoicePath::kPerVoice) {
        for (int k = 0; k < count_; ++k) {
            Entry& e = entries_[k];
            e.voice->Render(e.left, e.right, frames, e.lfo);
        }
        return;
    }
    // Voices started together at one rate hold the same phase: their
    // re-sync is one sine and cosine.
    const VoiceLfo* synced = nullptr;
    for (int k = 0; k < count_; ++k) {
        Entry& e = entries_[k];
        e.done = !e.voice->Active();
        if (e.done || e.lfo != nullptr) continue;
        VoiceLfo& lfo = e.voice->lfo_;
        if (synced != nullptr &&
            std::bit_cast<std::uint64_t>(synced->phase_) == std::bit_cast<std::uint64_t>(lfo.phase_)) {
            lfo.sin_ = synced->sin_;
            lfo.cos_ = synced->cos_;
            continue;
        }
        e.voice->BeginRender(true);
        synced = &lfo;
    }
    for (int base = 0; base < frames; base += kPieceFrames) RenderPiece(base, std::min(kPieceFrames, frames - base));
}

// Voices still sounding fill groups of four in queue order; a group plays,
// filters and mixes its piece on lanes, a voice a rare event touches alone.
void VoiceBank::RenderPiece(int base, int n) noexcept {
    Storage& st = *storage_;
    ++st.piece;
    int groupCount = 0;
    int used = 0;
    for (int k = 0; k < count_; ++k) {
        Entry& e = entries_[k];
        e.count = 0;
        e.group = -1;
        e.alone = false;
        if (e.done) continue;
        e.group = groupCount;
        e.lane = used;
        st.lanes[groupCount][used++] = k;
        if (used == kLanes) {
            st.used[groupCount++] = used;
            used = 0;
        }
    }
    if (used > 0) st.used[groupCount++] = used;
    ReadGroups(groupCount, base, n);
    FilterGroups(groupCount, n);
    AddOutputs(groupCount, base, n);
}

void VoiceBank::FilterGroups(int groupCount, int n) noexcept {
    if (groupCount == 0) return;
    Storage& st = *storage_;
    for (int g = 0; g < groupCount; ++g) {
        GatherGroup(g, n);
        st.fast[g] = &st.groups[g];
    }
    kernels_->filter(st.fast.data(), groupCount, n);
    for (int g = 0; g < groupCount; ++g) ScatterGroup(g);
}

// A lane's frames out of its group, then the voice's own filter and gains.
void VoiceBank::RenderAlone(int group, int lane) noexcept {
    Storage& st = *storage_;
    const LaneGroup& q = st.groups[group];
    const int k = st.lanes[group][lane];
    Entry& e = entries_[k];
    for (int i = 0; i < e.count; ++i) {
        st.x[k][i] = q.x[i][lane];
        st.envelope[k][i] = q.envelope[i][lane];
        st.lfo[k][i] = q.lfoOffset[i][lane];
    }
    e.voice->Filter().ProcessBlock(st.x[k], st.lfo[k], e.count);
    e.voice->ApplyGains(st.x[k], st.envelope[k], st.outLeft[k], st.outRight[k], e.count);
    e.alone = true;
    st.whole[group] = false;
}

// In queue order, left before right sample by sample: a one-channel bus
// passes the same pointer twice. The groups hold their voices in queue order
// (a voice no group takes has ended); each bus sample takes its voices' adds
// in that order, whichever way the frames are walked. Groups whose four
// voices stayed on their lanes for the whole piece go to the kernel together.
void VoiceBank::AddOutputs(int groupCount, int base, int n) noexcept {
    Storage& st = *storage_;
    const LaneGroup* wholeGroups[kLaneGroupCount];
    float* busLeft[kLaneGroupCount * kLanes];
    float* busRight[kLaneGroupCount * kLanes];
    int count = 0;
    for (int g = 0; g < groupCount; ++g) {
        const int used = st.used[g];
        const int* lanes = st.lanes[g].data();
        if (st.whole[g]) {
            for (int l = 0; l < kLanes; ++l) {
                const Entry& e = entries_[lanes[l]];
                busLeft[count * kLanes + l] = e.left + base;
                busRight[count * kLanes + l] = e.right + base;
            }
            wholeGroups[count++] = &st.groups[g];
            continue;
        }
        if (count > 0) kernels_->addGroups(wholeGroups, count, busLeft, busRight, n);
        count = 0;
        for (int l = 0; l < used; ++l) AddEntry(lanes[l], base);
    }
    if (count > 0) kernels_->addGroups(wholeGroups, count, busLeft, busRight, n);
}

void VoiceBank::AddEntry(int k, int base) noexcept {
    const Storage& st = *storage_;
    const Entry& e = entries_[k];
    if (e.count == 0) return;
    float* left = e.left + base;
    float* right = e.right + base;
    if (!e.alone) {
        const LaneGroup& q = st.groups[e.group];
        const int l = e.lane;
        if (!q.gainsLater) {
            for (int i = 0; i < e.count; ++i) {
                left[i] += q.outLeft[i][l];
                right[i] += q.outRight[i][l];
            }
            return;
        }
        // The gains read once: the bus stores could alias them.
        const float gainLeft = q.gainLeft[l], gainRight = q.gainRight[l];
        for (int i = 0; i < e.count; ++i) {
            left[i] += gainLeft * q.outLeft[i][l];
            right[i] += gainRight * q.outLeft[i][l];
        }
    } else {
        for (int i = 0; i < e.count; ++i) {
            left[i] += st.outLeft[k][i];
            right[i] += st.outRight[k][i];
        }
    }
}

}  // namespace zelk
