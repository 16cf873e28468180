/*
 * Checks that a SequencerImage survives being flattened into an array of 32-bit integers and read
 * back. EncodeSequencerSnapshot produces the array, and DecodeSequencerSnapshot writes it over an
 * existing image, limiting bad values on the way. The tests address the array by fixed offsets:
 * four header values, 128 pool entries, then one block per track field with the six tracks side by
 * side, so any change of layout must be repeated in these numbers. IsAcceptableSnapshot is the
 * check on pointer, size and code that callers make before decoding.
 */
#include "engine/sequencer/snapshot_codec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/sequencer/image_fixtures.h"

namespace zelk {
namespace {

using test::NewImage;
using test::NewVariedImage;
using test::SameTrack;

TEST(SnapshotCodec, CodeAndLength) {
    auto image = NewImage();
    const std::vector<std::int32_t> s = EncodeSequencerSnapshot(*image);
    ASSERT_EQ(s.size(), kSnapshotIntCount);
    EXPECT_EQ(s[0], kSnapshotCode);
    unsigned char bytes[4];
    const auto v = static_cast<std::uint32_t>(s[0]);
    // Shifting takes the low byte first whatever the host's byte order, so the low byte must be
    // '1' and the high byte 'Z'.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(v >> (8 * i));  // little-endian
    EXPECT_EQ(std::memcmp(bytes, "1KLZ", 4), 0);
}

TEST(SnapshotCodec, RoundTrip) {
    for (int trackCount : {1, 3, 6}) {
        auto image = NewVariedImage(trackCount);
        const std::vector<std::int32_t> s = EncodeSequencerSnapshot(*image);
        // Starting from a filled image rather than a blank one exposes any field the decoder
        // leaves untouched.
        auto back = NewVariedImage(1);  // overwritten completely
        DecodeSequencerSnapshot(6, s.data(), *back);
        EXPECT_EQ(back->trackCount, trackCount);
        EXPECT_EQ(back->swingPercent, 63);
        EXPECT_EQ(back->notesPoolCount, 7);
        // Compares all 128 entries, not just the 7 in use. The encoder writes zeros past the
        // count, so the fixture's spare entries must be zero too.
        EXPECT_EQ(std::memcmp(back->notesPool, image->notesPool, sizeof image->notesPool), 0);
        for (int t = 0; t < 6; ++t) {
            if (t < trackCount) {
                EXPECT_TRUE(SameTrack(back->tracks[t], image->tracks[t])) << "track " << t;
            } else {
                // Tracks past the count come back with default settings, except that the channel
                // is the track's own index. With one track in use, track 4 must return with
                // channel 4.
                auto fresh = NewImage();
                fresh->tracks[t].channel = static_cast<std::uint8_t>(t);
                EXPECT_TRUE(SameTrack(back->tracks[t], fresh->tracks[t])) << "track " << t;
            }
        }
    }
}

TEST(SnapshotCodec, EncoderZeroesUnusedTracksAndEntries) {
    auto image = NewVariedImage(2);
    image->notesPool[100] = 9;             // past the count
    // Track 1 is in use here, so only its chord count can make the encoder drop this entry.
    image->tracks[1].outputChord[10] = 9;  // past the chord count
    const std::vector<std::int32_t> s = EncodeSequencerSnapshot(*image);
    EXPECT_EQ(s[4 + 100], 0);
    // Each track has 16 chord entries from 264 on, so this is index 290: track 1, entry 10.
    EXPECT_EQ(s[264 + 16 + 10], 0);
    // Per-track settings are written even for tracks past the count, while step lanes and chords
    // are zeroed. Track 5 is unused here and still stores its resolution.
    EXPECT_EQ(s[132 + 6 * 0 + 5], image->tracks[5].resolution);  // runs cover all six
    // The snapshot holds channels from 1 while the image holds them from 0. The fixture gives
    // track 5 channel 10, stored as 11.
    EXPECT_EQ(s[132 + 6 * 1 + 5], (15 - 5) + 1);                 // channel + 1
    EXPECT_EQ(s[360 + 64 * 2 + 1], 0);                           // gate of track 2
    // A track takes 64 steps of 17 notes, or 1088 integers. Track 3, step 1, note 2 is therefore
    // at 2280 + 3264 + 17 + 2 = 5563.
    EXPECT_EQ(s[2280 + 1088 * 3 + 17 * 1 + 2], 0);               // step notes of track 3
    EXPECT_EQ(s[360 + 64 * 1 + 0], image->tracks[1].gate[0]);
}

// One snapshot field edited, then one decoded value checked.
struct ClampCase {
    const char* name;
    // Works on the encoded integers, so it can store values that an image's narrower fields could
    // not hold.
    std::function<void(std::vector<std::int32_t>&)> edit;
    // Returning long long lets one table read fields of different integer types without narrowing
    // them.
    std::function<long long(const SequencerImage&)> read;
    long long expected;
    // Passed to the decoder as the upper limit for the track count; 6 lets every stored count from
    // 1 to 6 through.
    int active = 6;
};

TEST(SnapshotCodec, DecodeClamps) {
    auto base = NewVariedImage(6);
    // Out-of-range values are handled in three ways. Numbers move to the nearest limit, so swing
    // 49 gives 50. Flags turn any nonzero value into 1, so fix -1 gives 1. Choices fall back to a
    // default, so direction 6 gives 0 and fill mode 4 gives 1. Notes, chord entries and pool
    // entries pass unchanged. Channel 17 is first limited to 16, then stored as 15.
    const ClampCase cases[] = {
        {"track count 0", [](auto& s) { s[1] = 0; }, [](auto& i) { return i.trackCount; }, 1},
        {"track count 6 under 4", [](auto& s) { s[1] = 6; }, [](auto& i) { return i.trackCount; }, 4, 4},
        {"active 0 counts as 1", [](auto& s) { s[1] = 6; }, [](auto& i) { return i.trackCount; }, 1, 0},
        {"swing 49", [](auto& s) { s[2] = 49; }, [](auto& i) { return i.swingPercent; }, 50},
        {"swing 76", [](auto& s) { s[2] = 76; }, [](auto& i) { return i.swingPercent; }, 75},
        {"pool count -1", [](auto& s) { s[3] = -1; }, [](auto& i) { return i.notesPoolCount; }, 0},
        {"pool count 500", [](auto& s) { s[3] = 500; }, [](auto& i) { return i.notesPoolCount; }, 128},
        {"pool entries unclamped", [](auto& s) { s[4] = -999; }, [](auto& i) { return i.notesPool[0]; }, -999},
        {"resolution 0", [](auto& s) { s[132 + 0] = 0; }, [](auto& i) { return i.tracks[0].resolution; }, 1},
        {"resolution large", [](auto& s) { s[132] = 9999; }, [](auto& i) { return i.tracks[0].resolution; }, 9999},
        {"channel 0", [](auto& s) { s[138 + 1] = 0; }, [](auto& i) { return i.tracks[1].channel; }, 0},
        {"channel 17", [](auto& s) { s[138 + 1] = 17; }, [](auto& i) { return i.tracks[1].channel; }, 15},
        {"channel 16", [](auto& s) { s[138 + 1] = 16; }, [](auto& i) { return i.tracks[1].channel; }, 15},
        {"muted 7", [](auto& s) { s[144] = 7; }, [](auto& i) { return i.tracks[0].muted; }, 1},
        {"control A 200", [](auto& s) { s[150] = 200; }, [](auto& i) { return i.tracks[0].controlATarget; }, 127},
        {"control B -1", [](auto& s) { s[156] = -1; }, [](auto& i) { return i.tracks[0].controlBTarget; }, 0},
        {"portamento cc 300", [](auto& s) { s[162] = 300; }, [](auto& i) { return i.tracks[0].portamentoCC; }, 127},
        {"gate last 0", [](auto& s) { s[180] = 0; }, [](auto& i) { return i.tracks[0].gateLastStep; }, 1},
        {"direction 6", [](auto& s) { s[186] = 6; }, [](auto& i) { return i.tracks[0].direction; }, 0},
        {"direction -1", [](auto& s) { s[186] = -1; }, [](auto& i) { return i.tracks[0].direction; }, 0},
        {"direction 5", [](auto& s) { s[186] = 5; }, [](auto& i) { return i.tracks[0].direction; }, 5},
        {"notes last 65", [](auto& s) { s[198] = 65; }, [](auto& i) { return i.tracks[0].notesLastStep; }, 64},
        {"cc B last -4", [](auto& s) { s[234] = -4; }, [](auto& i) { return i.tracks[0].ccBLastStep; }, 1},
        {"fill mode 4", [](auto& s) { s[240] = 4; }, [](auto& i) { return i.tracks[0].fillMode; }, 1},
        {"octave 9", [](auto& s) { s[246] = 9; }, [](auto& i) { return i.tracks[0].octave; }, 3},
        {"transpose -20", [](auto& s) { s[252] = -20; }, [](auto& i) { return i.tracks[0].transpose; }, -12},
        {"chord count 40", [](auto& s) { s[258] = 40; }, [](auto& i) { return i.tracks[0].outputChordCount; }, 16},
        {"chord count -2", [](auto& s) { s[258] = -2; }, [](auto& i) { return i.tracks[0].outputChordCount; }, 0},
        {"chord entry unclamped",
         [](auto& s) {
             // The count of 1 puts entry 0 in use, so the value read back is the stored one.
             s[258] = 1;
             s[264] = 1000;
         },
         [](auto& i) { return i.tracks[0].outputChord[0]; }, 1000},
        {"gate 5", [](auto& s) { s[360 + 3] = 5; }, [](auto& i) { return i.tracks[0].gate[3]; }, 1},
        {"tie 9", [](auto& s) { s[744] = 9; }, [](auto& i) { return i.tracks[0].tie[0]; }, 2},
        {"notes unclamped", [](auto& s) { s[1128] = 5000; }, [](auto& i) { return i.tracks[0].notes[0]; }, 5000},
        {"fix -1", [](auto& s) { s[1512] = -1; }, [](auto& i) { return i.tracks[0].fix[0]; }, 1},
        {"note count 0", [](auto& s) { s[1896] = 0; }, [](auto& i) { return i.tracks[0].noteCount[0]; }, 1},
        {"note count 20", [](auto& s) { s[1896] = 20; }, [](auto& i) { return i.tracks[0].noteCount[0]; }, 17},
        {"step note past count repeats notes",
         [](auto& s) {
             // With two notes in the step, index 5 is unused. It takes the step's value from the
             // notes lane, 33, and the stored 77 is ignored.
             s[1896] = 2;
             s[1128] = 33;
             s[2280 + 5] = 77;
         },
         [](auto& i) { return i.tracks[0].stepNotes[0][5]; }, 33},
        {"octave step -8", [](auto& s) { s[8808] = -8; }, [](auto& i) { return i.tracks[0].octaveSteps[0]; }, -3},
        {"velocity 200", [](auto& s) { s[9192] = 200; }, [](auto& i) { return i.tracks[0].velocity[0]; }, 127},
        {"length 101", [](auto& s) { s[9576] = 101; }, [](auto& i) { return i.tracks[0].length[0]; }, 100},
        {"probability 7", [](auto& s) { s[9960] = 7; }, [](auto& i) { return i.tracks[0].probability[0]; }, 6},
        {"ccA 300", [](auto& s) { s[10344] = 300; }, [](auto& i) { return i.tracks[0].ccA[0]; }, 201},
        {"ccA -3", [](auto& s) { s[10344] = -3; }, [](auto& i) { return i.tracks[0].ccA[0]; }, 0},
        {"ccB 300 of track 5", [](auto& s) { s[10728 + 5 * 64 + 63] = 300; },
         [](auto& i) { return i.tracks[5].ccB[63]; }, 201},
        {"unused track keeps its channel index",
         [](auto& s) {
             // Two tracks in use leave track 4 unused. Its stored channel 1 would decode to 0, but
             // the track gets its index 4 instead.
             s[1] = 2;
             s[138 + 4] = 1;
         },
         [](auto& i) { return i.tracks[4].channel; }, 4},
    };
    // One output image serves all cases, which works because each decode replaces the previous
    // result.
    auto out = NewImage();
    for (const ClampCase& c : cases) {
        // Encoding afresh for each case keeps one case's edit from leaking into the next.
        std::vector<std::int32_t> s = EncodeSequencerSnapshot(*base);
        c.edit(s);
        // The track count is the smaller of the stored count and this limit, and at least 1:
        // stored 6 with limit 4 gives 4, and with limit 0 gives 1.
        DecodeSequencerSnapshot(c.active, s.data(), *out);
        EXPECT_EQ(c.read(*out), c.expected) << c.name;
    }
}

TEST(SnapshotCodec, CallersCheck) {
    auto image = NewImage();
    std::vector<std::int32_t> s = EncodeSequencerSnapshot(*image);
    EXPECT_TRUE(IsAcceptableSnapshot(s.data(), s.size()));
    // The last block starts at 10728 and holds 6 * 64 values, ending at 11112, so this size is one
    // short.
    EXPECT_FALSE(IsAcceptableSnapshot(s.data(), 11111));
    EXPECT_FALSE(IsAcceptableSnapshot(nullptr, s.size()));
    // Extra integers after the snapshot are allowed, whatever they contain.
    s.resize(11200, 77);
    EXPECT_TRUE(IsAcceptableSnapshot(s.data(), s.size()));
    // The size is still acceptable, so only the wrong code can cause the refusal.
    s[0] = 0;
    EXPECT_FALSE(IsAcceptableSnapshot(s.data(), s.size()));
}

}  // namespace
}  // namespace zelk
