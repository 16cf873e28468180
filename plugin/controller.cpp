#include "plugin/controller.h"

#include <new>

namespace zelk {

using namespace Steinberg;

IPlugView* PLUGIN_API ZelkSampleController::createView(FIDString) { return nullptr; }

tresult PLUGIN_API ZelkSampleController::getMidiControllerAssignment(int32, int16, Vst::CtrlNumber, Vst::ParamID&) {
    return kResultFalse;
}

FUnknown* CreateControllerInstance(void*) {
    auto* controller = new (std::nothrow) ZelkSampleController();
    if (!controller) return nullptr;
    return static_cast<Vst::IEditController*>(controller);
}

}  // namespace zelk
