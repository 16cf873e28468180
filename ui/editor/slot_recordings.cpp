#include "ui/editor/slot_recordings.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "document/identifiers.h"
#include "document/wav16.h"
#include "library/file_helpers.h"
#include "library/sample_names.h"
#include "library/user_folders.h"
#include "platform/local_time.h"
#include "platform/utf8_path.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

namespace {

// The engine hands over at most one take per slot between two ticks.
constexpr int kTakesPerTick = kSlotCount;

// Written when the folder is there or can be made; a failure leaves the
// take in its slot all the same.
void WriteRecordingFile(const std::string& name, const std::vector<std::uint8_t>& wav) {
    const std::filesystem::path folder = RecordingsFolderPath();
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error)) return;
    WriteFileAtomically(folder / PathFromUtf8(name),
                        std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()));
}

}  // namespace

std::string RecordingFileName(int slot, const std::tm& local, int milliseconds) {
    char name[64];
    std::snprintf(name, sizeof name, "REC S%d %04d%02d%02d-%02d%02d%02d-%03d.wav", slot + 1, local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
    return name;
}

void FinishRecording(EditorCore& core, int slot, std::span<const std::int16_t> samples, bool truncated) {
    if (slot < 0 || slot >= kSlotCount || samples.empty()) return;
    std::vector<std::uint8_t> wav = EncodeWav16Mono(samples, kSlotSampleRate);
    const LocalTime now = LocalTimeNow();
    const std::string fileName = RecordingFileName(slot, now.calendar, now.milliseconds);
    WriteRecordingFile(fileName, wav);

    SlotRecord& record = core.Document().samplerDocument.slots[static_cast<std::size_t>(slot)];
    const auto count = static_cast<std::int32_t>(samples.size());
    record.sample_data = std::move(wav);
    record.sample_id = MakeRandomId();
    record.sample_path.clear();
    record.source_file_name = fileName;
    record.display_file_name = SampleDisplayName(fileName);
    record.sample_length_smpl = count;
    ResetSampleRange(record);
    record.sample_start_pm = 0;
    record.sample_end_pm = 1000;
    record.sample_loop_pm = 0;
    record.sample_gain_db = 0;

    core.PresetSize().Forget();
    core.ForgetWaveform();
    // A take is a step of its own, never merged into the edit before it.
    core.StartNewUndoStep();
    // The engine recorded the sample into the slot itself: only the settings go.
    core.PushSamplerState();
    core.Views().SyncSamplerPanel();
    if (slot == core.SelectedSlotIndex()) {
        core.SampleEditor().RefreshWaveformSamples();
        core.SampleEditor().SyncWaveformDialog();
    }
    core.Status("REC SLOT " + std::to_string(slot + 1), record.display_file_name);
    if (truncated)
        core.Alert("Recording stopped",
                   "Slots are limited to " + std::to_string(kSampleLimitSeconds) + " seconds each.");
}

void PollRecordingBuffers(EditorCore& core) {
    for (int i = 0; i < kTakesPerTick; ++i) {
        const std::optional<RecordingTake> take = core.Link().TakeRecording();
        if (!take) return;
        FinishRecording(core, take->slot, take->samples, take->truncated);
    }
}

}  // namespace zelk::vst3
