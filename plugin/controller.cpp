/*
 * Keeps the host's parameters and a live engine in step. The processor's message brings the
 * engine's address; once it is found registered, callbacks are installed that turn engine-side
 * edits into host edits, and the stored MIDI assignments are pushed. Restored state goes the other
 * way, into the parameters alone. The engine can vanish at any time, so it is reached through
 * LinkedEngine(), which checks address and serial again on each call.
 */
#include "plugin/controller.h"

#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "document/records/slot_params.h"
#include "engine/control/engine_hooks.h"
#include "engine/control/engine_registry.h"
#include "engine/engine.h"
#include "plugin/controller_parameters.h"
#include "plugin/midi_mappings_push.h"
#include "plugin/restored_parameters.h"
#include "plugin/state_chunk.h"
#include "pluginterfaces/vst/ivstmessage.h"

namespace zelk {

using namespace Steinberg;

namespace {

constexpr const char* kEngineLinkMessage = "ZelkEngineHooks";
constexpr const char* kEngineLinkAttribute = "enginePtr";

}  // namespace

// Covers a controller destroyed without terminate(); after terminate() the link is already null
// and this does nothing.
ZelkSampleController::~ZelkSampleController() { UnlinkEngine(); }

tresult PLUGIN_API ZelkSampleController::initialize(FUnknown* context) {
    const tresult result = EditControllerEx1::initialize(context);
    if (result != kResultOk) return result;
    // Runs after the base class has succeeded, since the parameters go into its container.
    RegisterUnitsAndParameters(*this, parameters);
    return kResultOk;
}

// The engine keeps no callback into a controller that is going away.
tresult PLUGIN_API ZelkSampleController::terminate() {
    UnlinkEngine();
    return EditControllerEx1::terminate();
}

tresult PLUGIN_API ZelkSampleController::notify(Vst::IMessage* message) {
    if (!message || !message->getMessageID() || std::strcmp(message->getMessageID(), kEngineLinkMessage) != 0)
        return EditControllerEx1::notify(message);
    Vst::IAttributeList* attributes = message->getAttributes();
    int64 address = 0;
    // A link message without an address is still ours, so it is swallowed rather than passed to
    // the base class.
    if (!attributes || attributes->getInt(kEngineLinkAttribute, address) != kResultOk) return kResultOk;
    // Only the address of a live engine of this process is ever written through.
    auto* engine = reinterpret_cast<Engine*>(static_cast<intptr_t>(address));
    // Zero means the address is not registered; the current link then stays as it was.
    const std::uint64_t serial = EngineRegistration(engine);
    if (serial == 0) return kResultOk;
    // A different engine must lose its callbacks first, as they capture this controller. Linking
    // the same engine again just installs them anew.
    if (engine != LinkedEngine()) UnlinkEngine();
    engine_ = engine;
    engineSerial_ = serial;
    InstallEngineCallbacks(
        *engine, [this](int slot, int param, int value) { ReportSlotParam(slot, param, value); },
        [this](int scene) { ReportScene(scene); });
    // The engine starts with the MIDI-learn assignments stored now.
    const EngineHooks hooks = MakeEngineHooks(engine);
    PushMidiMappingsToEngine(&hooks);
    return kResultOk;
}

tresult PLUGIN_API ZelkSampleController::setComponentState(IBStream* state) {
    if (!state) return kResultFalse;
    const std::vector<std::uint8_t> bytes = ReadWholeStream(*state);
    const std::optional<RestoredParameters> restored =
        ReadRestoredParameters(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    // Nothing has been set yet, so an unreadable chunk leaves the parameters untouched.
    if (!restored) return kResultFalse;
    for (int s = 0; s < kSlotCount; ++s) {
        for (int p = 0; p < kSlotParamCount; ++p) {
            if (!IsPublishedSlotParam(p)) continue;
            const auto id = static_cast<Vst::ParamID>(SlotParamId(s, p));
            // The chunk holds plain values, and each parameter maps its own range to 0..1. Setting
            // them without beginEdit and performEdit keeps a restore from looking like a user's
            // edit.
            if (Vst::Parameter* parameter = getParameterObject(id))
                setParamNormalized(id, parameter->toNormalized(restored->slotValues[s][p]));
        }
    }
    // Scenes count from 0, so the last one, kSceneSlotCount - 1, lands exactly on 1.0.
    setParamNormalized(static_cast<Vst::ParamID>(kSceneParamId),
                       restored->scene / static_cast<double>(kSceneSlotCount - 1));
    return kResultOk;
}

tresult PLUGIN_API ZelkSampleController::getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                                     Vst::CtrlNumber midiControllerNumber,
                                                                     Vst::ParamID& id) {
    // Going unsigned lets one upper bound catch negatives too: channel -1 becomes 65535 and is
    // refused.
    const auto c = static_cast<std::uint16_t>(channel);
    const auto k = static_cast<std::uint16_t>(midiControllerNumber);
    if (busIndex != 0 || c >= kMidiChannelCount || k >= kMidiProxyPerChannel) return kResultFalse;
    id = static_cast<Vst::ParamID>(MidiProxyParamId(c, k));
    return kResultTrue;
}

void ZelkSampleController::ReportSlotParam(int slot, int param, int value) {
    // The unsigned casts refuse negative numbers as well, so no id is built from an index out of
    // range.
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kSlotCount) ||
        static_cast<unsigned>(param) >= static_cast<unsigned>(kSlotParamCount) || IsSceneSlotParam(param))
        return;
    // A parameter that was not registered has no object, and its edit is dropped below.
    const auto id = static_cast<Vst::ParamID>(SlotParamId(slot, param));
    Vst::Parameter* parameter = getParameterObject(id);
    if (!parameter) return;
    ReportNormalized(id, parameter->toNormalized(value));
}

void ZelkSampleController::ReportScene(int scene) {
    if (static_cast<unsigned>(scene) >= static_cast<unsigned>(kSceneSlotCount)) return;
    ReportNormalized(static_cast<Vst::ParamID>(kSceneParamId), scene / static_cast<double>(kSceneSlotCount - 1));
}

// The host only ever sees a normalised value inside 0..1.
void ZelkSampleController::ReportNormalized(Vst::ParamID id, double normalized) {
    const double x = normalized < 0.0 ? 0.0 : (normalized > 1.0 ? 1.0 : normalized);
    // An unchanged value opens no edit, so the host records no empty gesture. The comparison uses
    // the clamped value: 1.2 against a stored 1.0 reports nothing.
    if (x == getParamNormalized(id)) return;
    beginEdit(id);
    // The controller's own value changes before the host hears of it, so a host that reads it back
    // during performEdit gets the new one. Each beginEdit needs its endEdit.
    setParamNormalized(id, x);
    performEdit(id, x);
    endEdit(id);
}

Engine* ZelkSampleController::LinkedEngine() const {
    // The serial tells the linked engine from another one registered later at the same address.
    if (!engine_ || EngineRegistration(engine_) != engineSerial_) return nullptr;
    return engine_;
}

void ZelkSampleController::UnlinkEngine() {
    // Empty functions replace the callbacks, but only in an engine that still lives; a dead one is
    // just forgotten.
    if (Engine* engine = LinkedEngine()) InstallEngineCallbacks(*engine, {}, {});
    engine_ = nullptr;
    engineSerial_ = 0;
}

FUnknown* CreateControllerInstance(void*) {
    auto* controller = new (std::nothrow) ZelkSampleController();
    if (!controller) return nullptr;
    // The class reaches FUnknown through several bases, so the cast picks one path. The new
    // object's first reference passes to the caller.
    return static_cast<Vst::IEditController*>(controller);
}

}  // namespace zelk
