#include "engine/sampler/recorder.h"

#include <emmintrin.h>

namespace zelk {

namespace {

// QuantizeRecordSample of x[0..n) times gain, four at a time.
void QuantizePiece(const float* x, float gain, int n, std::int16_t* q) noexcept {
    const __m128 g = _mm_set1_ps(gain), scale = _mm_set1_ps(2048.0f);
    const __m128 top = _mm_set1_ps(2047.0f), bottom = _mm_set1_ps(-2048.0f);
    const __m128 half = _mm_set1_ps(0.5f), minusHalf = _mm_set1_ps(-0.5f);
    int j = 0;
    for (; j + 4 <= n; j += 4) {
        __m128 s = _mm_mul_ps(_mm_mul_ps(_mm_loadu_ps(x + j), g), scale);
        s = _mm_and_ps(s, _mm_cmpord_ps(s, s));  // NaN to 0
        s = _mm_max_ps(_mm_min_ps(s, top), bottom);
        __m128i r = _mm_cvttps_epi32(s);
        const __m128 fraction = _mm_sub_ps(s, _mm_cvtepi32_ps(r));
        r = _mm_sub_epi32(r, _mm_castps_si128(_mm_cmpge_ps(fraction, half)));
        r = _mm_add_epi32(r, _mm_castps_si128(_mm_cmple_ps(fraction, minusHalf)));
        r = _mm_slli_epi32(r, 4);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(q + j), _mm_packs_epi32(r, r));
    }
    for (; j < n; ++j) q[j] = QuantizeRecordSample(x[j] * gain);
}

// The phase steps over q[0..n) with step < 1: at most one pick a frame, so
// the picks need no inner loop. The caller leaves room for all n.
void PickAtMostOnce(const std::int16_t* q, int n, double step, double& phase, std::int16_t* take,
                    std::size_t& size) noexcept {
    if (n <= 0) return;
    std::size_t k = size;
    if (step >= 0.5) {
        // The phase carried before its wrap, a = p + step: a wrapped phase
        // is a - 1 (exact, as 1 <= a < 2), and a - 1 + step is a + (step - 1)
        // with step - 1 exact for step in [0.5, 1), so each frame is one add
        // and the chain waits on no subtraction.
        const double back = step - 1.0;
        double a = phase + step;
        for (int j = 0;;) {
            take[k] = q[j];
            const bool pick = a >= 1.0;
            k += pick ? 1 : 0;
            if (++j == n) {
                phase = pick ? a - 1.0 : a;
                break;
            }
            a += pick ? back : step;
        }
        size = k;
        return;
    }
    double p = phase;
    for (int j = 0; j < n; ++j) {
        p += step;
        take[k] = q[j];
        const bool pick = p >= 1.0;
        k += pick ? 1 : 0;
        p -= pick ? 1.0 : 0.0;
    }
    phase = p;
    size = k;
}

}  // namespace

// A piece is quantised first, four lanes at a time, then the phase picks
// from it.
bool Recorder::RecordBlock(const float* input, float gain, int frames, double rate) noexcept {
    if (!(rate > 0.0)) return false;
    constexpr int kPiece = 64;
    constexpr auto kFull = static_cast<std::size_t>(kMaxRecordingFrames);
    if (take_.size() < kFull) take_.resize(kFull);  // only without Reserve
    const double step = kRecordingRate / rate;
    double phase = phase_;
    std::size_t size = size_;
    std::int16_t* take = take_.data();
    std::int16_t q[kPiece];
    bool full = false;
    for (int base = 0; base < frames && !full; base += kPiece) {
        const int n = frames - base < kPiece ? frames - base : kPiece;
        if (input != nullptr) {
            QuantizePiece(input + base, gain, n, q);
        } else {
            for (int j = 0; j < n; ++j) q[j] = QuantizeRecordSample(0.0f);
        }
        // Room for a pick at every frame: the take cannot fill in this piece.
        if (step < 1.0 && size + static_cast<std::size_t>(n) < kFull) {
            PickAtMostOnce(q, n, step, phase, take, size);
            continue;
        }
        for (int j = 0; j < n && !full; ++j) {
            phase += step;
            while (phase >= 1.0) {
                take[size++] = q[j];
                phase -= 1.0;
                if (size >= kFull) {
                    full = true;
                    break;
                }
            }
        }
    }
    phase_ = phase;
    size_ = size;
    return full;
}

}  // namespace zelk
