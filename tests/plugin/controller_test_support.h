// In-process helpers for the controller tests: a component handler that
// records edits and an engine-link message with or without attributes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"

namespace zelk::test {

// Stack objects for in-process tests: reference counting does nothing.
template <typename I>
class StackObject : public I {
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, I::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid)) {
            *obj = static_cast<I*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The constant count means that no caller can destroy the object, so its owner must keep it
    // alive for as long as anyone holds a pointer to it.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

class RecordingHandler : public StackObject<Steinberg::Vst::IComponentHandler> {
public:
    // The defaulted comparison lets a test compare whole edit lists; values must match exactly,
    // without tolerance.
    struct Edit {
        char kind;  // 'b' begin, 'p' perform, 'e' end
        Steinberg::Vst::ParamID id;
        double value;
        bool operator==(const Edit&) const = default;
    };
    // Begin and end have no value of their own and record 0.0, so an expected list can be written
    // out in full.
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override {
        edits.push_back({'b', id, 0.0});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue v) override {
        edits.push_back({'p', id, v});
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override {
        edits.push_back({'e', id, 0.0});
        return Steinberg::kResultOk;
    }
    // Accepted but not recorded, so restart requests never show up among the edits.
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }
    std::vector<Edit> edits;
};

class LinkMessage : public StackObject<Steinberg::Vst::IMessage> {
public:
    LinkMessage(std::string id, bool withAttributes) : id_(std::move(id)), withAttributes_(withAttributes) {}
    // Attribute lists have no pointer type, so the address travels as a 64-bit integer that the
    // receiver turns back into a pointer.
    void SetAddress(const void* address) {
        attributes_.setInt("enginePtr", static_cast<Steinberg::int64>(reinterpret_cast<std::intptr_t>(address)));
    }
    const char* PLUGIN_API getMessageID() override { return id_.c_str(); }
    void PLUGIN_API setMessageID(const char* id) override { id_ = id ? id : ""; }
    // The list stays owned by the message. Null imitates a host message that carries no
    // attributes, even if an address was set.
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override {
        return withAttributes_ ? &attributes_ : nullptr;
    }

private:
    std::string id_;
    bool withAttributes_;
    Steinberg::Vst::HostAttributeList attributes_;
};

}  // namespace zelk::test
