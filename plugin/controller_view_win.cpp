// Windows: the editor window is not built there yet (the view toolkit runs
// on X11), so the controller offers no view and hosts show their own
// parameter editor.
#include "plugin/controller.h"

namespace zelk {

Steinberg::IPlugView* PLUGIN_API ZelkSampleController::createView(Steinberg::FIDString) { return nullptr; }

}  // namespace zelk
