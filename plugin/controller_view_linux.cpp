// The controller's editor view on Linux, where the view toolkit runs.
#include <cstring>
#include <new>

#include "plugin/controller.h"
#include "ui/editor/editor_view.h"

namespace zelk {
namespace {

constexpr const char* kEditorViewName = "editor";

}  // namespace

// The editor exists only for a linked engine: it edits that engine's document.
Steinberg::IPlugView* PLUGIN_API ZelkSampleController::createView(Steinberg::FIDString name) {
    Engine* engine = LinkedEngine();
    if (!name || std::strcmp(name, kEditorViewName) != 0 || !engine) return nullptr;
    return new (std::nothrow) vst3::ZelkSampleEditorViewWin(this, *engine);
}

}  // namespace zelk
