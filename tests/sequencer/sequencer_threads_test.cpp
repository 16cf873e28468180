/*
 * Runs an editor thread against an audio loop on one Sequencer and checks that the audio side does
 * not see a half-written image. The editor cycles through three marked snapshots, sent as plain
 * snapshots, launches and track launches, and polls the playback state. After each block the audio
 * loop tests the marks of the current image.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/sequencer/sequencer_harness.h"

namespace zelk {
namespace {

using test::NewChromaticImage;

// Every adopted image and every committed launch is one the editor sent
// whole: a marker written into every track must agree across the image.
bool Consistent(const SequencerImage& image) {
    // The marks sit in each track, in the last step of the velocity lane and in the last pool
    // entry, so an image mixed from two snapshots shows a mismatch. Marker 3, for example, needs
    // velocity 13 at step 63.
    const int marker = image.tracks[0].transpose;
    for (const TrackImage& t : image.tracks)
        if (t.transpose != marker || t.velocity[63] != 10 + marker) return false;
    return image.notesPool[127] == marker;
}

std::vector<std::int32_t> MarkedSnapshot(int marker) {
    auto image = NewChromaticImage();
    image->trackCount = 6;
    image->notesPoolCount = 128;
    image->notesPool[127] = marker;
    for (int t = 0; t < 6; ++t) {
        if (t > 0) image->tracks[t] = image->tracks[0];
        image->tracks[t].transpose = marker;
        image->tracks[t].velocity[63] = 10 + marker;
    }
    return EncodeSequencerSnapshot(*image);
}

TEST(SequencerThreads, EditorPublishesWhileTheAudioThreadPlays) {
    auto seq = std::make_unique<Sequencer>();
    const std::vector<std::int32_t> snapshots[] = {MarkedSnapshot(-5), MarkedSnapshot(3), MarkedSnapshot(7)};
    // Sent before the thread starts, so the first block already has a marked image to check.
    seq->SetSnapshot(snapshots[0].data(), snapshots[0].size());
    std::atomic<bool> done{false};
    std::atomic<double> position{0.0};
    std::atomic<std::int64_t> polled{0};
    std::atomic<int> editorRounds{0};
    std::thread editor([&] {
        for (int i = 0; !done.load(); ++i, editorRounds.fetch_add(1)) {
            const auto& s = snapshots[i % 3];
            if (i % 3 == 0) seq->SetSnapshot(s.data(), s.size());
            // 0.1 beats is five blocks ahead of the position the audio loop last stored.
            if (i % 3 == 1) seq->ScheduleLaunch(s.data(), s.size(), position.load() + 0.1);
            if (i % 3 == 2) seq->ScheduleTrackLaunch(s.data(), s.size(), position.load() + 0.05, i % 6);
            if (i % 7 == 0) seq->InjectMidi(0x90, 60, 1);
            if (i % 11 == 0) seq->RequestResync(true);
            if (i % 13 == 0) seq->SetTrackOutputOffsets(&i, 1);
            // The editor's poll.
            polled += seq->TrackStep(i % 6) + static_cast<std::int64_t>(seq->TrackNotesLow(0) & 1) + seq->IsPlaying() +
                      static_cast<std::int64_t>(seq->BarPhase() + seq->SongPosition());
            std::this_thread::yield();
        }
    });
    int inconsistent = 0;
    // However the threads are scheduled, both sides overlap for a while.
    const int roundsBefore = editorRounds.load();
    // Continues until both 3000 blocks and 300 editor rounds are done, so a slow editor start only
    // lengthens the loop.
    for (int b = 0; b < 3000 || editorRounds.load() - roundsBefore < 300; ++b) {
        const double p = b * 0.02;
        position.store(p);
        seq->RunBlock({true, 120.0, p, 4.0}, 48000.0, 480);
        seq->ClearEvents();
        if (!Consistent(seq->TargetImage())) ++inconsistent;
    }
    // The thread holds references to the locals here, so it must be told to finish and be joined
    // before they go.
    done.store(true);
    editor.join();
    EXPECT_EQ(inconsistent, 0);
    EXPECT_GE(editorRounds.load() - roundsBefore, 300);
    (void)polled.load();
}

}  // namespace
}  // namespace zelk
