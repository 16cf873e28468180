// Minimal FUnknown plumbing for objects the test host owns by value: the
// reference count is kept for correctness but never deletes the object.
#pragma once

#include <atomic>

#include "pluginterfaces/base/funknown.h"

namespace zelk::test {

template <typename Interface>
class HostObject : public Interface {
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Interface::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid)) {
            addRef();
            *obj = static_cast<Interface*>(this);
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return ++refs_; }
    Steinberg::uint32 PLUGIN_API release() override { return --refs_; }
    int References() const { return refs_.load(); }

private:
    std::atomic<int> refs_{1};
};

}  // namespace zelk::test
