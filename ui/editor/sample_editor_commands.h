// The sample editor's side in the core: opening and closing it for the
// selected slot, what it shows, and its edits of the slot's sample (the
// selection, gain, trim, resampling, the lower rate, the name), the play
// cursor while an audition runs and the volume readout after it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/preset_record.h"

namespace zelk::vst3 {

class EditorCore;
class WaveformDialogModel;

// A slot given a new sample plays all of it: the range is its whole length
// and no offsets are left from the sample before.
void ResetSampleRange(SlotRecord& slot);

inline constexpr std::int32_t kMinLoweredRate = 4000;
inline constexpr double kQuarterOctaveDown = 0.8408964152537146;
inline constexpr double kQuarterOctaveRatio = 1.189207115002721;
inline constexpr std::int32_t kMaxSampleGainDb = 12;

class SampleEditorCommands {
public:
    explicit SampleEditorCommands(EditorCore& core) : core_(core) {}
    SampleEditorCommands(const SampleEditorCommands&) = delete;
    SampleEditorCommands& operator=(const SampleEditorCommands&) = delete;

    // The EDIT chip: closes an open editor, else opens it when the slot has a sample.
    void OpenWaveformDialog();
    void CloseWaveformDialog();
    bool IsOpen() const;
    void SyncWaveformDialog();
    // Decodes the slot's sample again only when it changed.
    void RefreshWaveformSamples();
    void UpdateWaveformNameEdit();

    void SetSelectionStart(std::int32_t start);
    void SetSelectionEnd(std::int32_t end);
    void SetGain(std::int32_t gainDb);
    void ReplaceSlotSample(std::span<const std::int16_t> samples, std::int32_t rate, double scale, bool resetRange);
    void CropSlotToSelection();
    void ResampleSlot(std::int32_t rate);
    void LowerSlotSampleRate();
    // The name field's edit ended (tag 5010).
    void NameFieldEdited();

    // PLAY pressed and released.
    void Play(bool pressed);
    // The timer's step while the editor is open: the play cursor follows
    // the audition, and the volume readout goes once its time is up.
    void Tick(double nowMs);
    // The cursor put away (an audition stopped); nothing when it is away.
    void HidePlayCursor();

private:
    WaveformDialogModel* Model() const;
    std::string DisplayName() const;
    void AfterEdit();

    void TickPlayCursor(double nowMs);

    EditorCore& core_;
    bool cursorShown_ = false;
    double cursorAt_ = -1.0;
};

}  // namespace zelk::vst3
