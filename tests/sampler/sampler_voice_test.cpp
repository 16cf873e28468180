/*
 * Drives a single voice directly, without the sampler around it, and reads its position, loop
 * handling, envelope and glide from the rendered frames. A test builds a region, wraps it in a
 * start record, starts the voice and renders it in one or more calls, with state carried on
 * between them. Most loop tests play a ramp whose sample values equal their index, so an output
 * value tells which position was read, while the envelope and glide tests use a constant level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/sampler/sampler_voice.h"

namespace zelk {
namespace {

std::vector<float> Ramp(int n) {
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) s[i] = static_cast<float>(i);
    return s;
}

SampleRegion Region(double start, double end, double loopStart, double loopEnd, double crossfade, bool loopOn) {
    SampleRegion r;
    r.start = start;
    r.end = end;
    // The loop point is whichever loop edge is not the region's end. Forward 0..200 with loop
    // 100..200 gives 100; reverse 200..100 with loop 100..150 gives 150.
    r.loopPosition = loopStart == end ? loopEnd : loopStart;
    r.reverse = end < start;
    r.loopStart = loopStart;
    r.loopEnd = loopEnd;
    r.loopOn = loopOn;
    r.crossfade = crossfade;
    return r;
}

VoiceStart StartOf(const std::vector<float>& s, const SampleRegion& r, int loopMode) {
    VoiceStart v;
    // This is a pointer into the caller's vector, which has to outlive the voice and must not be
    // resized while it plays.
    v.samples = s.data();
    v.count = static_cast<int>(s.size());
    v.sampleRate = 44100.0;
    v.region = r;
    v.loopMode = loopMode;
    v.rate = 1.0;
    v.startPosition = r.start;
    // Counted in samples, not seconds.
    v.releaseLength = 100.0;
    return v;
}

struct Rendered {
    std::vector<float> left, right;
};

Rendered RenderFrames(SamplerVoice& v, int frames) {
    // Starting from zeros makes frames after the voice has ended read as silence.
    Rendered r{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    v.Render(r.left.data(), r.right.data(), frames, nullptr);
    return r;
}

TEST(SamplerVoice, ForwardLoopCrossfadesIntoTheMaterialOneLoopEarlier) {
    const auto s = Ramp(300);
    SamplerVoice v;
    v.Start(StartOf(s, Region(0, 200, 100, 200, 10, true), 1));
    const Rendered out = RenderFrames(v, 400);
    EXPECT_FLOAT_EQ(out.left[150], 150.0f);
    // Position 196 is 4 before the loop end with a crossfade of 10, so it weighs 0.4 against 0.6
    // for position 96: 78.4 + 57.6 = 136.
    EXPECT_NEAR(out.left[196], 0.4f * 196.0f + 0.6f * 96.0f, 1e-3);
    EXPECT_NEAR(out.left[191], 0.9f * 191.0f + 0.1f * 91.0f, 1e-3);
    // Wrapped: position 200 becomes 100 and the loop runs on.
    EXPECT_FLOAT_EQ(out.left[200], 100.0f);
    EXPECT_TRUE(v.Active());
}

TEST(SamplerVoice, CrossfadeWeightsAtTheBoundary) {
    const auto s = Ramp(300);
    SamplerVoice v;
    v.Start(StartOf(s, Region(0, 200, 100, 200, 10, true), 1));
    const Rendered out = RenderFrames(v, 200);
    for (int d = 1; d <= 10; ++d) {
        const int p = 200 - d;
        // The weight falls from 1 at position 190 to 0.1 at 199, where the output is 19.9 + 89.1 =
        // 109. The wrap to 100 then steps by 9 instead of 99.
        const float g1 = d / 10.0f;
        EXPECT_NEAR(out.left[p], g1 * p + (1.0f - g1) * (p - 100), 1e-3) << d;
    }
}

TEST(SamplerVoice, AlternateLoopReflectsWithoutCrossfade) {
    const auto s = Ramp(300);
    SamplerVoice v;
    v.Start(StartOf(s, Region(0, 200, 100, 200, 10, true), 2));
    const Rendered out = RenderFrames(v, 203);
    // A crossfade of 10 is set but not used here: 196 stays 196. The turning point 200 is played
    // once, followed by 199.
    EXPECT_FLOAT_EQ(out.left[196], 196.0f);
    EXPECT_FLOAT_EQ(out.left[200], 200.0f);
    EXPECT_FLOAT_EQ(out.left[201], 199.0f);
    EXPECT_FLOAT_EQ(out.left[202], 198.0f);
    EXPECT_EQ(v.Direction(), -1.0);
}

TEST(SamplerVoice, LargeStepsOnATinyAlternateLoopEndInsideIt) {
    const auto s = Ramp(300);
    SamplerVoice v;
    VoiceStart st = StartOf(s, Region(0, 102, 100, 102, 0, true), 2);
    // One step is many times the loop's width of 2. The first overshoot, 111, has to be reflected
    // five times (93, 107, 97, 103, 101) to land inside, so a single reflection is not enough.
    // Frames are rendered one by one to check the position after every step.
    st.rate = 37.0;
    v.Start(st);
    for (int i = 0; i < 50; ++i) {
        RenderFrames(v, 1);
        if (v.Playback() == PlaybackState::kInLoop) {
            EXPECT_GE(v.Position(), 100.0);
            EXPECT_LE(v.Position(), 102.0);
        }
    }
    EXPECT_EQ(v.Playback(), PlaybackState::kInLoop);
}

TEST(SamplerVoice, StartAtTheEndPoint) {
    const auto s = Ramp(300);
    SamplerVoice looped;
    VoiceStart st = StartOf(s, Region(0, 200, 100, 200, 0, true), 1);
    // Starting on the end point enters the loop if there is one; without a loop the voice ends
    // before it sounds.
    st.startPosition = 200;
    looped.Start(st);
    EXPECT_TRUE(looped.Active());
    EXPECT_EQ(looped.Playback(), PlaybackState::kInLoop);

    SamplerVoice plain;
    VoiceStart sp = StartOf(s, Region(0, 200, 200, 200, 0, false), 0);
    sp.startPosition = 200;
    plain.Start(sp);
    EXPECT_FALSE(plain.Active());
    const Rendered out = RenderFrames(plain, 8);
    for (float x : out.left) EXPECT_EQ(x, 0.0f);
}

TEST(SamplerVoice, OneShotStopsAtTheEnd) {
    const auto s = Ramp(300);
    SamplerVoice v;
    v.Start(StartOf(s, Region(10, 20, 20, 20, 0, false), 0));
    const Rendered out = RenderFrames(v, 30);
    EXPECT_FLOAT_EQ(out.left[0], 10.0f);
    EXPECT_FLOAT_EQ(out.left[9], 19.0f);
    // The end is exclusive: region 10..20 gives ten frames, 10 to 19.
    EXPECT_EQ(out.left[10], 0.0f);
    EXPECT_FALSE(v.Active());
}

TEST(SamplerVoice, ReverseRegionPlaysBackAndLoopsFromLoopStartToLoopEnd) {
    const auto s = Ramp(300);
    SamplerVoice v;
    // Start 200, end 100, loop point 150: the loop spans 100..150.
    v.Start(StartOf(s, Region(200, 100, 100, 150, 0, true), 1));
    const Rendered out = RenderFrames(v, 160);
    EXPECT_FLOAT_EQ(out.left[0], 200.0f);
    EXPECT_FLOAT_EQ(out.left[99], 101.0f);
    EXPECT_FLOAT_EQ(out.left[100], 150.0f);
    // Frame n reads 200 - n, so frame 100 would read position 100, which wraps to 150 instead. The
    // loop then repeats every 50 frames and keeps running backwards.
    EXPECT_FLOAT_EQ(out.left[101], 149.0f);
    EXPECT_FLOAT_EQ(out.left[149], 101.0f);
    EXPECT_FLOAT_EQ(out.left[150], 150.0f);  // 100 itself wraps to 150
    EXPECT_EQ(v.Direction(), -1.0);
}

TEST(SamplerVoice, AttackZeroAndReleaseShorterThanASample) {
    const std::vector<float> dc(1000, 0.5f);
    SamplerVoice v;
    VoiceStart st = StartOf(dc, Region(0, 1000, 1000, 1000, 0, false), 0);
    st.targetLeft = 0.8f;
    st.targetRight = 0.25f;
    st.releaseLength = 0.5;
    v.Start(st);
    Rendered out = RenderFrames(v, 4);
    // With no attack the first frame is already at full gain: 0.5 x 0.8 on the left and 0.5 x 0.25
    // on the right.
    EXPECT_FLOAT_EQ(out.left[0], 0.4f);
    EXPECT_FLOAT_EQ(out.right[0], 0.125f);
    v.Release();
    out = RenderFrames(v, 4);
    for (float x : out.left) EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(v.Active());
}

TEST(SamplerVoice, LinearAttackAndRelease) {
    const std::vector<float> dc(1000, 1.0f);
    SamplerVoice v;
    VoiceStart st = StartOf(dc, Region(0, 1000, 1000, 1000, 0, false), 0);
    st.attackLength = 4.0;
    st.releaseLength = 4.0;
    v.Start(st);
    Rendered out = RenderFrames(v, 6);
    // The envelope is applied before it is stepped, by a quarter per frame here. The attack
    // therefore starts with a frame at 0 and the release with one still at 1.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out.left[i], expected[i]) << i;
    EXPECT_EQ(v.Envelope(), EnvelopeState::kSustain);
    v.Release();
    out = RenderFrames(v, 6);
    const float released[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out.left[i], released[i]) << i;
    EXPECT_FALSE(v.Active());
}

TEST(SamplerVoice, GlideDecaysEvery16SamplesUntilBelowAHundredth) {
    const std::vector<float> dc(100000, 0.5f);
    SamplerVoice v;
    VoiceStart st = StartOf(dc, Region(0, 100000, 100000, 100000, 0, false), 0);
    st.rate = 2.0;
    v.Start(st);
    // Going from rate 2 to rate 1 leaves an offset of 12 semitones, which is multiplied by 0.5
    // after each 16 frames.
    v.Glide(1.0, 0.5);
    EXPECT_DOUBLE_EQ(v.GlideOffset(), 12.0);
    EXPECT_DOUBLE_EQ(v.GlideRatio(), 2.0);
    const double before = v.Position();
    RenderFrames(v, 16);
    EXPECT_DOUBLE_EQ(v.Position() - before, 2.0 * 16);  // the first 16 steps at the old pitch
    EXPECT_DOUBLE_EQ(v.GlideOffset(), 6.0);
    RenderFrames(v, 16 * 9);
    // Ten halvings leave 12 / 1024, about 0.0117 and still above 0.01. The eleventh falls below it
    // and is set to exactly 0, which ends the glide and its extra work on the rate.
    EXPECT_NEAR(v.GlideOffset(), 12.0 / 1024.0, 1e-12);
    RenderFrames(v, 16);
    EXPECT_EQ(v.GlideOffset(), 0.0);
    EXPECT_EQ(v.GlideRatio(), 1.0);
    const double p = v.Position();
    RenderFrames(v, 10);
    EXPECT_DOUBLE_EQ(v.Position() - p, 10.0);
}

TEST(SamplerVoice, RegionUpdateTurnsALoopOffAndChangesDirection) {
    const auto s = Ramp(300);
    SamplerVoice v;
    v.Start(StartOf(s, Region(0, 200, 100, 200, 0, true), 1));
    // Frame 200 wraps to 100, so after 250 frames the voice stands at 150. Once the loop is off it
    // has 50 frames left to the end, and 60 are enough to finish it.
    RenderFrames(v, 250);
    ASSERT_EQ(v.Playback(), PlaybackState::kInLoop);
    v.SetRegion(Region(0, 200, 200, 200, 0, false), 0);
    EXPECT_EQ(v.Playback(), PlaybackState::kPlaying);
    RenderFrames(v, 60);
    EXPECT_FALSE(v.Active());
}

}  // namespace
}  // namespace zelk
