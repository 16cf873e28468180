/*
 * Checks the plain data of a sequencer image without playing it: the values a new image starts
 * with, the contents of the starter phrase, and the bit mask of tracks that cannot sound. The mask
 * is worked out from the gates, the note pool and the fixed steps, so the tests change those
 * fields and compare the bits.
 */
#include "engine/sequencer/sequencer_image.h"

#include <gtest/gtest.h>

#include <memory>

namespace zelk {
namespace {

TEST(SequencerImage, DefaultImage) {
    auto image = std::make_unique<SequencerImage>();
    EXPECT_EQ(image->trackCount, 1);
    EXPECT_EQ(image->swingPercent, 50);
    EXPECT_EQ(image->notesPoolCount, 0);
    for (const TrackImage& t : image->tracks) {
        EXPECT_EQ(t.resolution, 16);
        EXPECT_EQ(t.direction, 0);
        for (int last : {t.gateLastStep, t.tieLastStep, t.notesLastStep, t.octaveLastStep, t.velocityLastStep,
                         t.lengthLastStep, t.probabilityLastStep, t.ccALastStep, t.ccBLastStep})
            EXPECT_EQ(last, 16);
        EXPECT_EQ(t.channel, 0);
        EXPECT_EQ(t.muted, 0);
        EXPECT_EQ(t.controlATarget, 1);
        EXPECT_EQ(t.controlBTarget, 2);
        EXPECT_EQ(t.portamentoCC, 0);
        EXPECT_EQ(t.portamentoOnValue, 127);
        EXPECT_EQ(t.portamentoOffValue, 0);
        EXPECT_EQ(t.fillMode, 1);
        EXPECT_EQ(t.outputChordCount, 0);
        for (int s = 0; s < kSeqMaxSteps; ++s) {
            EXPECT_EQ(t.gate[s], 0);
            // The last note slot of each step stands in for the whole row.
            EXPECT_EQ(t.stepNotes[s][kSeqMaxStepNotes - 1], 0);
        }
    }
    // One track without gates sets bit 0; the tracks beyond trackCount add no bits.
    EXPECT_EQ(SilentTrackMask(*image), 1);
}

TEST(SequencerImage, StarterPhrase) {
    auto image = std::make_unique<SequencerImage>();
    MakeStarterImage(*image);
    EXPECT_EQ(image->trackCount, 1);
    ASSERT_EQ(image->notesPoolCount, 5);
    const int pool[] = {48, 60, 63, 67, 70};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(image->notesPool[i], pool[i]);
    const TrackImage& t = image->tracks[0];
    EXPECT_EQ(t.resolution, 8);
    EXPECT_EQ(t.gateLastStep, 8);
    EXPECT_EQ(t.ccBLastStep, 8);
    const int gates[] = {1, 1, 1, 0, 1, 1, 0, 1};
    const int velocities[] = {110, 90, 90, 90, 110, 90, 90, 90};
    for (int s = 0; s < 8; ++s) {
        EXPECT_EQ(t.gate[s], gates[s]) << s;
        EXPECT_EQ(t.velocity[s], velocities[s]) << s;
        EXPECT_EQ(t.length[s], 60);
        EXPECT_EQ(t.noteCount[s], 1);
        // Entries are pool indices, not pitches. Steps 5 to 7 point past the five-note pool, and
        // the index is stored as it is, without wrapping.
        EXPECT_EQ(t.stepNotes[s][0], s);
        EXPECT_EQ(t.fix[s], 0);
    }
    EXPECT_EQ(SilentTrackMask(*image), 0);
}

// A track counts as silent when no gate lies within its gate lane, or when the pool is empty and
// no fixed step lies within its notes lane. The two lanes are searched separately: a gate at step
// 0 and a fix at step 3 are enough to sound.
TEST(SequencerImage, SilentTrackMaskCases) {
    auto image = std::make_unique<SequencerImage>();
    struct Case {
        const char* name;
        int trackCount;
        int gateAt;  // -1: none
        int gateLast;
        int poolCount;
        int fixAt;  // -1: none
        int notesLast;
        int expected;
    };
    // Last steps are counts, so a last step of 8 covers indices 0 to 7: a gate at 7 is in, one at
    // 10 is out. Six tracks give 0x3F, bits 0 to 5.
    const Case cases[] = {
        {"eight tracks count as six, all silent", 8, -1, 16, 0, -1, 16, 0x3F},
        {"no tracks", 0, -1, 16, 0, -1, 16, 0},
        {"gate past the last step", 1, 10, 8, 3, -1, 16, 1},
        {"gate within, pool filled", 1, 7, 8, 3, -1, 16, 0},
        {"gate, empty pool, fix within", 1, 0, 16, 0, 3, 4, 0},
        {"gate, empty pool, fix past notes last step", 1, 0, 16, 0, 4, 4, 1},
        {"gate, empty pool, no fix", 1, 0, 16, 0, -1, 16, 1},
        {"last step above 64 reads 64 steps", 1, 63, 500, 1, -1, 16, 0},
    };
    for (const Case& c : cases) {
        // The image is shared by all cases, so it is reset to keep a gate or fix from one case out
        // of the next.
        ResetSequencerImage(*image);
        image->trackCount = c.trackCount;
        image->notesPoolCount = c.poolCount;
        TrackImage& t = image->tracks[0];
        if (c.gateAt >= 0) t.gate[c.gateAt] = 1;
        t.gateLastStep = c.gateLast;
        if (c.fixAt >= 0) t.fix[c.fixAt] = 1;
        t.notesLastStep = c.notesLast;
        EXPECT_EQ(SilentTrackMask(*image), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace zelk
