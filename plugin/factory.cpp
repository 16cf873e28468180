// The exported factory: one per process, created on the first call.
#include <mutex>

#include "plugin/class_ids.h"
#include "plugin/controller.h"
#include "plugin/processor.h"
#include "sdk/vst/pluginfactory.h"

namespace zelk {
namespace {

Steinberg::CPluginFactory* gFactory = nullptr;
std::mutex gFactoryMutex;

// Forgets the kept factory when the host releases the last reference, so a
// later call builds a fresh one instead of handing out a freed object.
class ZelkPluginFactory final : public Steinberg::CPluginFactory {
public:
    using CPluginFactory::CPluginFactory;
    ~ZelkPluginFactory() override {
        if (gFactory == this) gFactory = nullptr;
    }
};

Steinberg::CPluginFactory* BuildFactory() {
    Steinberg::PFactoryInfo info(kVendor, kVendorUrl, kVendorEmail, Steinberg::PFactoryInfo::kUnicode);
    auto* factory = new ZelkPluginFactory(info);
    Steinberg::TUID cid;
    ProcessorClassId.toTUID(cid);
    factory->registerClass(Steinberg::PClassInfo2(cid, Steinberg::PClassInfo::kManyInstances, kVstAudioEffectClass,
                                                  kProcessorName, Steinberg::Vst::kDistributable,
                                                  kProcessorSubCategories, nullptr, kPluginVersion, kSdkVersionText),
                           CreateProcessorInstance);
    ControllerClassId.toTUID(cid);
    factory->registerClass(
        Steinberg::PClassInfo2(cid, Steinberg::PClassInfo::kManyInstances, kVstComponentControllerClass,
                               kControllerName, 0, "", nullptr, kPluginVersion, kSdkVersionText),
        CreateControllerInstance);
    return factory;
}

}  // namespace
}  // namespace zelk

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() {
    std::lock_guard<std::mutex> lock(zelk::gFactoryMutex);
    if (!zelk::gFactory) {
        zelk::gFactory = zelk::BuildFactory();
        return zelk::gFactory;
    }
    zelk::gFactory->addRef();
    return zelk::gFactory;
}
