// Finished recordings landing in their slots: the engine's take becomes the
// slot's sample, a WAV file in the Recordings folder and an undo step.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

namespace zelk::vst3 {

class EditorCore;

// "REC S3 20240305-070809-042.wav" for slot index 2 at that local time.
std::string RecordingFileName(int slot, const std::tm& local, int milliseconds);
// A finished take stored in its slot as a 32 kHz WAV (and written to the
// Recordings folder when it can be); truncated takes tell the user why.
void FinishRecording(EditorCore& core, int slot, std::span<const std::int16_t> samples, bool truncated);
// The timer's step: every take the engine finished lands in its slot.
void PollRecordingBuffers(EditorCore& core);

}  // namespace zelk::vst3
