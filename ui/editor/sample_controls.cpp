/*
 * Routes the sampler panel's sample chips and the name field's edit to the core's sample editor,
 * sample browser and WAV export. A chip acts only while its value counts as pressed, yet its tag
 * is reported as handled on release too; only an unknown tag returns false.
 */
#include "ui/editor/sample_controls.h"

#include "ui/editor/control_dispatch.h"
#include "ui/editor/control_tags.h"
#include "ui/editor/editor_core.h"
#include "ui/editor/wav_export_commands.h"

namespace zelk::vst3 {

namespace {

void ToggleSampleBrowser(EditorCore& core) {
    const SampleBrowserModel* browser = core.Services().loadSampleDialog;
    if (browser != nullptr && browser->open) {
        core.SampleBrowser().CloseLoadSampleDialog();
        return;
    }
    // Closing the editor first also stops a running audition and puts its name field away before
    // the browser shows.
    core.SampleEditor().CloseWaveformDialog();
    core.SampleBrowser().OpenLoadSampleDialog();
}

}  // namespace

bool ApplySampleControl(EditorCore& core, std::int32_t tag, double value) {
    switch (tag) {
        case ControlTag::kEditSample:
            if (IsPressed(value)) core.SampleEditor().OpenWaveformDialog();
            return true;
        case ControlTag::kLoadSample:
            if (IsPressed(value)) ToggleSampleBrowser(core);
            return true;
        case ControlTag::kSaveSample:
            if (IsPressed(value)) RunSaveSlotSampleAsWavDialog(core);
            return true;
        case ControlTag::kSampleNameField:
            core.SampleEditor().NameFieldEdited();
            return true;
        default:
            return false;
    }
}

}  // namespace zelk::vst3
