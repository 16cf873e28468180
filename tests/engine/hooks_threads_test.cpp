// The editor drives the engine through its hooks as fast as it can while the
// audio thread plays: every image the audio side adopts or launches is one
// the editor sent whole, and the audio side never allocates. Also run under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/control/scene_snapshots.h"
#include "tests/engine/hooks_fixture.h"
#include "tests/support/alloc_guard.h"

namespace zelk {
namespace {

using test::AllocGuard;
using test::HookedEngine;
using test::NewChromaticImage;

// A marker written into every track, the pool and a late step: a torn copy
// of an image cannot agree with itself.
std::vector<std::int32_t> MarkedSnapshot(int marker) {
    auto image = NewChromaticImage(8, 16, 1);
    image->trackCount = 6;
    image->notesPoolCount = 128;
    // The pool count above is 128, so this is the last counted entry, as far from the tracks'
    // markers as the pool allows.
    image->notesPool[127] = marker;
    for (int t = 0; t < 6; ++t) {
        // Track 0 gets its marker in the first pass, so the later tracks copy it already stamped
        // and then take their own channel.
        if (t > 0) image->tracks[t] = image->tracks[0];
        image->tracks[t].channel = static_cast<std::uint8_t>(t);
        image->tracks[t].transpose = marker;
        // Markers run from -6 to 6, so this velocity runs from 14 to 26 and stays positive.
        image->tracks[t].velocity[63] = 20 + marker;
    }
    return EncodeSequencerSnapshot(*image);
}

// Takes track 0's transpose as the marker and holds the rest of the image to it, so it need not
// know which snapshot was sent. With marker 3 it expects transpose 3 and velocity 23 in each track
// and 3 at the end of the pool.
bool Consistent(const SequencerImage& image) {
    const int marker = image.tracks[0].transpose;
    for (int t = 0; t < image.trackCount; ++t)
        if (image.tracks[t].transpose != marker || image.tracks[t].velocity[63] != 20 + marker) return false;
    return image.notesPool[127] == marker;
}

TEST(HooksThreads, EditorPublishesWhileTheAudioThreadPlays) {
    HookedEngine h;
    Engine* e = h.engine.get();
    const EngineHooks hooks = h.hooks;
    std::vector<std::vector<std::int32_t>> snapshots;
    // Five snapshots, with markers -6, -3, 0, 3 and 6.
    for (int m = -6; m <= 6; m += 3) snapshots.push_back(MarkedSnapshot(m));
    SceneSnapshotSet sets[2];
    for (int i = 0; i < 8; ++i) sets[0].snapshots[i] = snapshots[i % snapshots.size()];
    // The second set starts two snapshots later, so scene 0 has marker 0 here and -6 in the first
    // set. Only four scenes are filled.
    for (int i = 0; i < 4; ++i) sets[1].snapshots[i] = snapshots[(i + 2) % snapshots.size()];
    hooks.setSequencerSnapshot(e, snapshots[0].data(), static_cast<std::int32_t>(snapshots[0].size()));
    ApplySceneSnapshots(*e, sets[0]);
    std::atomic<bool> done{false};
    std::atomic<double> position{0.0};
    std::int64_t polled = 0;
    std::atomic<int> scheduled{0};  // scene requests the audio side launched
    std::atomic<int> editorRounds{0};
    // The lambda holds references to this function's locals, so the thread must be joined before
    // they go out of scope.
    std::thread editor([&] {
        for (int i = 0; !done.load(); ++i, editorRounds.fetch_add(1)) {
            // Five snapshots against eight actions: the two cycles share no factor, so over 40
            // rounds an action meets each snapshot once.
            const auto& s = snapshots[static_cast<std::size_t>(i) % snapshots.size()];
            const auto n = static_cast<std::int32_t>(s.size());
            const double p = position.load();
            switch (i % 8) {
                case 0:
                    hooks.setSequencerSnapshot(e, s.data(), n);
                    break;
                case 1:
                    hooks.scheduleLaunch(e, s.data(), n, p + 0.1);
                    break;
                case 2:
                    // Here i is even, so the track goes 2, 4, 0 and round again.
                    hooks.scheduleTrackLaunch(e, s.data(), n, p + 0.05, i % 6);
                    break;
                case 3:
                    e->GetSequencer().StoreScene(i % 8, s.data(), s.size());
                    break;
                case 4:
                    // Successive visits alternate between the sets: i = 4 applies the first, i =
                    // 12 the second.
                    ApplySceneSnapshots(*e, sets[(i / 8) % 2]);
                    break;
                case 5:
                    // Cancels on one visit in five, so that launches scheduled in between have
                    // time to come due.
                    if (i % 40 == 5) hooks.cancelTrackLaunch(e);
                    break;
                case 6:
                    hooks.requestResync(e, i % 3 != 0);
                    break;
                default:
                    hooks.injectMidiMessage(e, 0x90, 60, 1);
                    break;
            }
            // The periods from here on are primes that do not divide 8, so over time each of these
            // calls falls together with each case of the switch. The flag is false at i = 0, true
            // at 97 and false again at 194.
            if (i % 97 == 0) hooks.setUseSequencer(e, i % 194 != 0);
            if (i % 13 == 0) hooks.setTrackOutputOffsets(e, &i, 1);
            if (i % 17 == 0) hooks.setActiveTrackCount(e, 1 + i % 6);
            if (i % 19 == 0) hooks.markTracksChanged(e, i & 0x3F);
            if (i % 23 == 0) hooks.requestSequencerReload(e);
            double beat = 0.0;
            // A negative result adds nothing, and neither does an entry whose beat is NaN.
            if (hooks.popSceneLaunch(e, &beat) >= 0 && !std::isnan(beat)) scheduled.fetch_add(1);
            // The sum means nothing in itself; it puts the getters' results to use while they are
            // read against the running audio side. Only this thread touches it until the join.
            polled += hooks.getTrackStep(e, i % 6) + static_cast<std::int64_t>(hooks.getTrackNotesLow(e, 0) & 1) +
                      hooks.isPlaying(e) + hooks.isResyncPending(e) + hooks.getSlotModulation(e, i % 6, 1 + i % 11) +
                      static_cast<std::int64_t>(hooks.getBarPhase(e) + hooks.getSongPosition(e));
        }
    });
    std::size_t allocations = 0, locks = 0;
    int inconsistent = 0;
    // However the threads are scheduled, both sides overlap for a while.
    const int roundsBefore = editorRounds.load();
    // Both conditions must be met: at least 5000 blocks and at least 500 editor rounds. If the
    // editor gets little processor time, the loop plays more blocks.
    for (int b = 0; b < 5000 || editorRounds.load() - roundsBefore < 500; ++b) {
        {
            // The scope holds just the scene request and the block, so the test's own checks below
            // stay out of the counts.
            AllocGuard guard;
            if (b % 10 == 0) e->RequestScene(b % 8);
            h.QuietBlock();
            allocations += guard.Allocations();
            locks += guard.Locks();
        }
        if (b % 400 == 399) {  // a host loop back by four beats
            h.blocks -= 200;
            // Recomputed from the block count rather than lowered by four, so the position and the
            // count cannot drift apart.
            h.position = static_cast<double>(h.blocks) * HookedEngine::kBeatsPerBlock;
        }
        position.store(h.position);
        if (!Consistent(e->GetSequencer().TargetImage())) ++inconsistent;
    }
    // The editor loops until it sees this, so it has to come before the join.
    done.store(true);
    editor.join();
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(locks, 0u);
    EXPECT_EQ(inconsistent, 0);
    // Without this the test could pass with no launch ever reported.
    EXPECT_GT(scheduled.load(), 0);
    EXPECT_GE(editorRounds.load() - roundsBefore, 500);
    (void)polled;
}

}  // namespace
}  // namespace zelk
