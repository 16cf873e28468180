/*
 * Opens and closes the sample editor for the selected slot, fills its view and carries out its
 * edits. Edits of the range, gain or name change the slot record and finish in AfterEdit, while
 * trimming and resampling build new samples and go through ReplaceSlotSample, which also sends the
 * sample to the engine. Both paths end in SyncWaveformDialog, which rebuilds the shown contents
 * from the slot and the core. Tick moves the play cursor from the audition's start time. The
 * selected slot is looked up anew in each call, so no slot is held between them.
 */
#include "ui/editor/sample_editor_commands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "document/identifiers.h"
#include "document/wav16.h"
#include "library/resampling.h"
#include "library/sample_export.h"
#include "library/sample_names.h"
#include "ui/dialogs/waveform_dialog_model.h"
#include "ui/editor/editor_core.h"

namespace zelk::vst3 {

namespace {

constexpr std::int32_t kCursorFallbackRate = 32000;

std::int32_t RoundScaled(std::int32_t value, double scale) {
    return static_cast<std::int32_t>(std::llround(static_cast<double>(value) * scale));
}

}  // namespace

// Reads sample_length_smpl, so the new length must be stored before the call.
void ResetSampleRange(SlotRecord& slot) {
    slot.sample_start_smpl = 0;
    slot.sample_end_smpl = slot.sample_length_smpl;
    slot.sample_start_offset_smpl = 0;
    slot.sample_end_offset_smpl = 0;
    slot.sample_loop_offset_smpl = 0;
}

WaveformDialogModel* SampleEditorCommands::Model() const { return core_.Services().sampleEditor; }

bool SampleEditorCommands::IsOpen() const { return Model() != nullptr && Model()->IsOpen(); }

std::string SampleEditorCommands::DisplayName() const { return core_.SlotSampleDisplayName(); }

void SampleEditorCommands::OpenWaveformDialog() {
    WaveformDialogModel* dialog = Model();
    if (dialog == nullptr) return;
    if (dialog->IsOpen()) {
        CloseWaveformDialog();
        return;
    }
    if (core_.SelectedSlotRecord().sample_data.empty()) return;
    // Show comes first because SyncWaveformDialog does nothing while the dialog is closed.
    // Forgetting the cached waveform key makes the refresh send the samples even if the slot
    // hasn't changed since the last opening.
    dialog->Show();
    SyncWaveformDialog();
    core_.ForgetWaveform();
    RefreshWaveformSamples();
}

void SampleEditorCommands::CloseWaveformDialog() {
    WaveformDialogModel* dialog = Model();
    if (dialog == nullptr) return;
    core_.StopAudition();
    // Hidden before the name field is updated, since that update shows or hides the field by
    // IsOpen.
    dialog->Hide();
    UpdateWaveformNameEdit();
}

void SampleEditorCommands::SyncWaveformDialog() {
    WaveformDialogModel* dialog = Model();
    if (dialog == nullptr || !dialog->IsOpen()) return;
    const SlotRecord& slot = core_.SelectedSlotRecord();
    WaveformDialogContents contents;
    const std::string name = DisplayName();
    contents.title = "SAMPLE " + std::to_string(core_.SelectedSlotIndex() + 1) + (name.empty() ? "" : " : " + name);
    const SelectionRange range = core_.GetSelectionRange();
    contents.length = range.length;
    contents.start = range.start;
    contents.end = range.end;
    contents.gainDb = slot.sample_gain_db;
    contents.sizeBytes = slot.sample_data.size();
    const std::uint64_t bytes = core_.History().MemoryBytes();
    contents.historyText = FormatUndoMemoryLabel(bytes);
    contents.historyLevel = UndoMemoryLevel(bytes);
    contents.undoAvailable = core_.CanUndo();
    contents.redoAvailable = core_.CanRedo();
    contents.volume = core_.AuditionVolume();
    contents.volumeShown = core_.VolumeDisplayExpiryMs() > 0.0 || core_.AuditionActive();
    dialog->SetContents(contents);
    UpdateWaveformNameEdit();
}

void SampleEditorCommands::RefreshWaveformSamples() {
    WaveformDialogModel* dialog = Model();
    if (dialog == nullptr) return;
    const SlotRecord& slot = core_.SelectedSlotRecord();
    // Index, sample id and length together tell one waveform from another. ReplaceSlotSample draws
    // a new id, so a replacement of equal length is still decoded. Bytes that don't parse send an
    // empty waveform, which clears the one shown before.
    const std::string key = std::to_string(core_.SelectedSlotIndex()) + "|" + slot.sample_id + "|" +
                            std::to_string(slot.sample_length_smpl);
    std::string& cached = core_.WaveformCacheKey();
    if (key == cached) return;
    cached = key;
    const std::optional<Int16Sample> sample = ParseWavBytes(slot.sample_data);
    if (sample)
        dialog->SetSamples(Pcm16ToFloat(*sample), sample->sampleRate);
    else
        dialog->SetSamples({}, 0);
}

void SampleEditorCommands::UpdateWaveformNameEdit() {
    WaveformDialogModel* dialog = Model();
    if (dialog == nullptr) return;
    if (dialog->IsOpen())
        dialog->ShowNameField(DisplayName());
    else
        dialog->HideNameField();
}

// For edits that leave the sample data as it was: neither the engine's sample nor the drawn
// waveform is sent again.
void SampleEditorCommands::AfterEdit() {
    core_.PushSamplerState();
    core_.Views().SyncSamplerPanel();
    SyncWaveformDialog();
}

void SampleEditorCommands::SetSelectionStart(std::int32_t start) {
    const SelectionRange range = core_.GetSelectionRange();
    if (range.length < 1) return;
    // The start stays at least one sample before the end: with the end at 100, a start of 150
    // becomes 99.
    const std::int32_t a = std::clamp(start, 0, range.end < 2 ? 0 : range.end - 1);
    if (a == range.start) return;
    SlotRecord& slot = core_.SelectedSlotRecord();
    slot.sample_start_smpl = a;
    // The stored end is checked apart from the range's end, and moves to one past the new start
    // but not past the length.
    if (a >= slot.sample_end_smpl) slot.sample_end_smpl = std::min(a + 1, range.length);
    AfterEdit();
}

void SampleEditorCommands::SetSelectionEnd(std::int32_t end) {
    const SelectionRange range = core_.GetSelectionRange();
    if (range.length < 1) return;
    // The end stays at least one sample after the start: with the start at 100 and a length of
    // 1000, an end of 50 becomes 101 and 2000 becomes 1000. The inner min keeps the lower bound
    // from passing the upper one, which std::clamp requires.
    const std::int32_t b = std::clamp(end, std::min(range.start + 1, range.length), range.length);
    if (b == range.end) return;
    SlotRecord& slot = core_.SelectedSlotRecord();
    slot.sample_end_smpl = b;
    if (slot.sample_start_smpl >= b) slot.sample_start_smpl = b < 2 ? 0 : b - 1;
    AfterEdit();
}

void SampleEditorCommands::SetGain(std::int32_t gainDb) {
    // Limits the gain to 12 dB either way, so 20 is stored as 12. An unchanged value pushes
    // nothing.
    const std::int32_t g = std::clamp(gainDb, -kMaxSampleGainDb, kMaxSampleGainDb);
    SlotRecord& slot = core_.SelectedSlotRecord();
    if (g == slot.sample_gain_db) return;
    slot.sample_gain_db = g;
    AfterEdit();
}

// Stores the samples as the slot's new WAV data with a fresh id. The scale is new length over old
// and is used only when the range is kept. The record is complete before anything is pushed or
// redrawn, because those steps read it.
void SampleEditorCommands::ReplaceSlotSample(std::span<const std::int16_t> samples, std::int32_t rate, double scale,
                                             bool resetRange) {
    if (samples.empty()) return;
    SlotRecord& slot = core_.SelectedSlotRecord();
    const auto n = static_cast<std::int32_t>(samples.size());
    slot.sample_data = EncodeWav16Mono(samples, rate);
    slot.sample_id = MakeRandomId();
    slot.sample_length_smpl = n;
    if (resetRange) {
        ResetSampleRange(slot);
    } else {
        // With a scale of 0.5, a start of 1000 moves to 500. Start and end are held within the new
        // length, while the offsets are only scaled.
        slot.sample_start_smpl = std::clamp(RoundScaled(slot.sample_start_smpl, scale), 0, n);
        slot.sample_end_smpl = std::clamp(RoundScaled(slot.sample_end_smpl, scale), 0, n);
        slot.sample_start_offset_smpl = RoundScaled(slot.sample_start_offset_smpl, scale);
        slot.sample_end_offset_smpl = RoundScaled(slot.sample_end_offset_smpl, scale);
        slot.sample_loop_offset_smpl = RoundScaled(slot.sample_loop_offset_smpl, scale);
    }
    core_.PresetSize().Forget();
    core_.PushSlotSampleToEngine(core_.SelectedSlotIndex());
    core_.PushSamplerState();
    core_.Views().SyncSamplerPanel();
    RefreshWaveformSamples();
    SyncWaveformDialog();
}

void SampleEditorCommands::CropSlotToSelection() {
    core_.StopAudition();
    const SelectionRange range = core_.GetSelectionRange();
    if (range.length <= 0) return;
    const std::optional<Int16Sample> sample = ParseWavBytes(core_.SelectedSlotRecord().sample_data);
    if (!sample) return;
    const std::vector<std::int16_t> kept = CopySampleRange(sample->samples, range.start, range.end);
    // The kept samples become the whole sample at the same rate, so the range is reset and the
    // scale of 1.0 goes unused.
    if (!kept.empty()) ReplaceSlotSample(kept, sample->sampleRate, 1.0, true);
}

void SampleEditorCommands::ResampleSlot(std::int32_t rate) {
    core_.StopAudition();
    const std::optional<Int16Sample> sample = ParseWavBytes(core_.SelectedSlotRecord().sample_data);
    if (!sample || sample->samples.empty() || rate <= 0 || rate == sample->sampleRate) return;
    // The ratio is old rate over new: 32000 to 16000 gives 2.0. The scale below comes from the
    // actual sample counts instead, so the range follows however the resampler rounded the length.
    const std::vector<std::int16_t> resampled =
        LoFiResample12Bit(sample->samples, static_cast<double>(sample->sampleRate) / rate);
    if (resampled.empty()) return;
    const double scale = static_cast<double>(resampled.size()) / static_cast<double>(sample->samples.size());
    ReplaceSlotSample(resampled, rate, scale, false);
}

void SampleEditorCommands::LowerSlotSampleRate() {
    core_.StopAudition();
    const std::optional<Int16Sample> sample = ParseWavBytes(core_.SelectedSlotRecord().sample_data);
    if (!sample || sample->samples.empty()) return;
    // Each call lowers the rate by a quarter octave: 32000 becomes 26909. A result under 4000 is
    // refused, so 4757 still goes to 4000 but 4756, giving 3999, stays as it is.
    // kQuarterOctaveRatio is the reciprocal of the rate factor.
    const auto rate = static_cast<std::int32_t>(std::lround(sample->sampleRate * kQuarterOctaveDown));
    if (rate < kMinLoweredRate) return;
    const std::vector<std::int16_t> resampled = LoFiResample12Bit(sample->samples, kQuarterOctaveRatio);
    if (resampled.empty()) return;
    const double scale = static_cast<double>(resampled.size()) / static_cast<double>(sample->samples.size());
    ReplaceSlotSample(resampled, rate, scale, false);
}

void SampleEditorCommands::NameFieldEdited() {
    WaveformDialogModel* dialog = Model();
    if (dialog == nullptr) return;
    const std::string typed = dialog->NameFieldText();
    // An empty name isn't stored; the field is refreshed from the slot's display name instead.
    if (typed.empty()) {
        UpdateWaveformNameEdit();
        return;
    }
    const std::string name = SampleDisplayName(typed);
    SlotRecord& slot = core_.SelectedSlotRecord();
    if (name == slot.display_file_name) return;
    slot.display_file_name = name;
    AfterEdit();
}

void SampleEditorCommands::Play(bool pressed) {
    if (pressed)
        core_.RestartAudition();
    else
        core_.StopAudition();
}

void SampleEditorCommands::Tick(double nowMs) {
    if (!IsOpen()) return;
    TickPlayCursor(nowMs);
    const double expiry = core_.VolumeDisplayExpiryMs();
    // The volume readout outlasts its time while an audition runs. It is expired before the sync,
    // because the sync reads the expiry to decide whether the volume is shown.
    if (expiry > 0.0 && !core_.AuditionActive() && nowMs >= expiry) {
        core_.ExpireVolumeDisplay();
        SyncWaveformDialog();
    }
}

void SampleEditorCommands::HidePlayCursor() {
    WaveformDialogModel* dialog = Model();
    if (dialog == nullptr || (!cursorShown_ && cursorAt_ == -1.0)) return;
    cursorShown_ = false;
    cursorAt_ = -1.0;
    dialog->SetPlayCursor(false, -1.0);
}

// The cursor runs from the audition's start at the sample's own rate,
// wherever the audition was started.
void SampleEditorCommands::TickPlayCursor(double nowMs) {
    // Used below without a null check: Tick calls this only when IsOpen has found a dialog.
    WaveformDialogModel* dialog = Model();
    if (!core_.AuditionActive()) {
        HidePlayCursor();
        return;
    }
    const SelectionRange range = core_.GetSelectionRange();
    const double span = std::max(range.end - range.start, 0);
    const double rate = core_.AuditionRate() > 0 ? core_.AuditionRate() : kCursorFallbackRate;
    const double elapsedMs = std::max(0.0, nowMs - core_.AuditionStartMs());
    // At 32000 Hz, 250 ms gives an offset of 8000 samples; a span of 5000 holds it at 5000, the
    // end of the selection. A span of one sample or none puts the cursor at the end at once.
    const double offset = span <= 1 ? span : std::min(elapsedMs * 0.001 * rate, span);
    const double cursor = range.start + offset;
    // Moves under half a sample aren't sent, so a cursor resting at the end doesn't update the
    // view on every tick.
    if (cursorShown_ && std::abs(cursor - cursorAt_) < 0.5) return;
    cursorShown_ = true;
    cursorAt_ = cursor;
    dialog->SetPlayCursor(true, cursor);
}

}  // namespace zelk::vst3
