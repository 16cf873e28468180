// Runs a heap-allocated Sequencer block by block on a steady host transport
// and records its events with absolute sample positions.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sequencer/sequencer.h"
#include "engine/sequencer/snapshot_codec.h"
#include "tests/sequencer/image_fixtures.h"

namespace zelk::test {

struct PlayedEvent {
    std::int64_t sample;  // absolute, from the harness's sample 0
    std::int32_t offset;  // inside its block
    SequencerEvent event;
};

class SequencerHarness {
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr double kTempo = 120.0;
    static constexpr int kBlock = 480;

    SequencerHarness() : seq(std::make_unique<Sequencer>()) {}

    // One block at a song position; sample is the block's absolute start.
    void Block(double songPosition, std::int64_t sample, bool running = true, double barLength = 4.0,
               int frames = kBlock) {
        seq->RunBlock({running, kTempo, songPosition, barLength}, kSampleRate, frames);
        const SequencerEventQueue& q = seq->Events();
        for (int i = 0; i < q.count; ++i) {
            const std::int32_t offset = seq->EventSampleOffset(q.events[i], frames);
            events.push_back({sample + offset, offset, q.events[i]});
        }
        seq->ClearEvents();
    }

    // Contiguous blocks from a song position; the harness's clock continues.
    void Play(double fromBeat, int blocks, double barLength = 4.0) {
        for (int b = 0; b < blocks; ++b) {
            const double position = fromBeat + b * BeatsPerBlock();
            Block(position, sample_, true, barLength);
            sample_ += kBlock;
        }
    }
    // Plays from `fromBeat` until the song position reaches `toBeat`.
    void PlayUntil(double fromBeat, double toBeat, double barLength = 4.0) {
        Play(fromBeat, static_cast<int>(std::llround((toBeat - fromBeat) / BeatsPerBlock())), barLength);
    }
    void StopBlock() {
        Block(0.0, sample_, false);
        sample_ += kBlock;
    }

    static double BeatsPerBlock() { return kBlock / kSampleRate * kTempo / 60.0; }
    static std::int64_t SampleOfBeat(double beats) { return std::llround(beats * kSampleRate * 60.0 / kTempo); }
    std::int64_t Now() const { return sample_; }
    void SetNow(std::int64_t sample) { sample_ = sample; }

    void Send(const SequencerImage& image) {
        const std::vector<std::int32_t> s = EncodeSequencerSnapshot(image);
        seq->SetSnapshot(s.data(), s.size());
    }

    std::vector<PlayedEvent> Of(std::uint8_t type) const {
        std::vector<PlayedEvent> out;
        for (const PlayedEvent& e : events)
            if (e.event.type == type) out.push_back(e);
        return out;
    }

    std::unique_ptr<Sequencer> seq;
    std::vector<PlayedEvent> events;

private:
    std::int64_t sample_ = 0;
};

// One track at `resolution`, every step gated, notes 60 + step (fix steps).
inline std::unique_ptr<SequencerImage> NewChromaticImage(int resolution = 16, int lastStep = 16, int tie = 0) {
    auto image = NewImage();
    TrackImage& t = image->tracks[0];
    t.resolution = resolution;
    t.gateLastStep = t.tieLastStep = t.notesLastStep = t.octaveLastStep = t.velocityLastStep = lastStep;
    t.lengthLastStep = t.probabilityLastStep = t.ccALastStep = t.ccBLastStep = lastStep;
    for (int s = 0; s < 64; ++s) {
        t.gate[s] = 1;
        t.fix[s] = 1;
        t.noteCount[s] = 1;
        t.notes[s] = s;
        for (int j = 0; j < 17; ++j) t.stepNotes[s][j] = s;
        t.velocity[s] = 100;
        t.length[s] = 50;
        t.tie[s] = tie;
    }
    return image;
}

}  // namespace zelk::test
