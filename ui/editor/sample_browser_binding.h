// The sample browser's model as the commands fill it, shown on the browser
// view, and the view's clicks led to the commands. The window makes one
// with the view it built and hands it to the core as the browser's model.
#pragma once

#include "ui/dialogs/load_sample_dialog.h"
#include "ui/dialogs/sample_browser_model.h"

namespace zelk::vst3 {

class SampleBrowserCommands;

class SampleBrowserBinding : public SampleBrowserModel {
public:
    // The view stays owned by the frame.
    explicit SampleBrowserBinding(winui::LoadSampleDialog* view) : view_(view) {}
    // The view's callbacks lead to these commands from now on.
    void Connect(SampleBrowserCommands& commands);

    void Changed() override;
    void ScrollToRow(int row) override;

private:
    winui::LoadSampleDialog* view_;
};

}  // namespace zelk::vst3
