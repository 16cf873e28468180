// The sample editor as the commands see it: what they showed, and the
// name field's text as the user left it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ui/dialogs/waveform_dialog_model.h"

namespace zelk::test {

// Holds the last thing shown in public fields. Nothing is drawn and no call reports back, so a
// test plays the user by writing to the fields itself.
class FakeWaveform : public vst3::WaveformDialogModel {
public:
    bool IsOpen() const override { return open; }
    void Show() override { open = true; }
    void Hide() override { open = false; }
    void SetContents(const vst3::WaveformDialogContents& c) override { contents = c; }
    void SetSamples(std::vector<float> values, std::int32_t rate) override {
        samples = std::move(values);
        sampleRate = rate;
        // Tells a second load of the same samples from no load at all, which the vector alone
        // could not show.
        ++sampleLoads;
    }
    void SetPlayCursor(bool isPlaying, double at) override {
        playing = isPlaying;
        position = at;
    }
    void ShowNameField(const std::string& name) override {
        nameShown = true;
        nameText = name;
    }
    // The text stays when the field is hidden, so NameFieldText still returns it afterwards.
    void HideNameField() override { nameShown = false; }
    std::string NameFieldText() const override { return nameText; }

    bool open = false;
    vst3::WaveformDialogContents contents;
    std::vector<float> samples;
    std::int32_t sampleRate = 0;
    int sampleLoads = 0;
    bool playing = false;
    // Starts below zero, so a cursor placed at 0 differs from one that was never set.
    double position = -1;
    bool nameShown = false;
    std::string nameText;
};

}  // namespace zelk::test
