// What the sample editor shows, as the editor's commands hand it over: the
// window's binding puts it on the dialog and its name field, tests record it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelk::vst3 {

struct WaveformDialogContents {
    std::string title;
    std::int32_t length = 0;
    std::int32_t start = 0;
    std::int32_t end = 0;
    std::int32_t gainDb = 0;
    std::uint64_t sizeBytes = 0;
    bool undoAvailable = false;
    bool redoAvailable = false;
    std::string historyText;
    std::int32_t historyLevel = 0;  // 0 hidden, 1 shown, 2 warning
    std::int32_t volume = 71;
    bool volumeShown = false;
};

class WaveformDialogModel {
public:
    virtual ~WaveformDialogModel() = default;
    virtual bool IsOpen() const = 0;
    // At zoom 1, centred on the selection.
    virtual void Show() = 0;
    // A held PLAY is let go (reported as released) first.
    virtual void Hide() = 0;
    virtual void SetContents(const WaveformDialogContents& contents) = 0;
    virtual void SetSamples(std::vector<float> samples, std::int32_t sampleRate) = 0;
    virtual void SetPlayCursor(bool playing, double position) = 0;
    // The name field over the dialog's name box, with this text unless it
    // is being edited; or put away.
    virtual void ShowNameField(const std::string& name) = 0;
    virtual void HideNameField() = 0;
    virtual std::string NameFieldText() const = 0;
};

}  // namespace zelk::vst3
