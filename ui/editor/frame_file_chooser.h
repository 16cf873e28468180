// The editor's file chooser on the window: a CNewFileSelector per request,
// which runs zenity or kdialog with an argument list. When neither can run,
// the user is told so instead of seeing nothing.
#pragma once

#include <optional>
#include <string>

#include "ui/editor/editor_services.h"

namespace VSTGUI {
class CFrame;
}

namespace zelk::vst3 {

class FrameFileChooser final : public FileChooser {
public:
    // The messages may be missing; then a chooser that cannot run is silent.
    FrameFileChooser(VSTGUI::CFrame* frame, EditorMessages* messages) : frame_(frame), messages_(messages) {}

    std::optional<std::string> Run(const FileChooserRequest& request) override;

private:
    VSTGUI::CFrame* frame_;
    EditorMessages* messages_;
};

}  // namespace zelk::vst3
