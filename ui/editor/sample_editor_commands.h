// The sample editor's side in the core: opening and closing it for the
// selected slot, what it shows, and its edits of the slot's sample (the
// selection, gain, trim, resampling, the lower rate, the name) and the
// play cursor while PLAY is held.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zelk::vst3 {

class EditorCore;
class WaveformDialogModel;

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

    // PLAY pressed and released; the timer moves the cursor while it plays.
    void Play(bool pressed);
    void TickPlayCursor(double nowMs);

private:
    WaveformDialogModel* Model() const;
    std::string DisplayName() const;
    void AfterEdit();

    EditorCore& core_;
    double playStartMs_ = 0.0;
    std::int32_t playRate_ = 0;
    bool cursorShown_ = false;
    double cursorAt_ = -1.0;
};

}  // namespace zelk::vst3
