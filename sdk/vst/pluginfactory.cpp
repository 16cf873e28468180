/*
 * Keeps a list of class descriptions, each paired with a creation callback, and serves it to a
 * host. The plug-in fills the list through registerClass; the host then counts the entries, reads
 * their descriptions by index and hands a class id to createInstance, which runs the matching
 * callback. Indices are positions in registration order. The reference count is atomic but the
 * list has no lock, so registration must not overlap with host calls.
 */
#include "sdk/vst/pluginfactory.h"

#include <cstring>

namespace Steinberg {

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo_(info) {}

CPluginFactory::~CPluginFactory() = default;

// The context pointer is stored as given and passed to createFunc later, so what it points to must
// live as long as the factory. Duplicate ids are not rejected: both entries are listed, but
// createInstance uses the first.
bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction createFunc, void* context) {
    if (!createFunc) return false;
    classes_.push_back({info, createFunc, context});
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const {
    for (const auto& c : classes_)
        if (FUnknownPrivate::iidEqual(c.info.cid, cid.toTUID())) return true;
    return false;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj) {
    if (!obj) return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid) || FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid) ||
        FUnknownPrivate::iidEqual(iid, IPluginFactory::iid) || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        // The reference is taken before the pointer goes out, so the caller owes one release for a
        // successful query.
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef() { return static_cast<uint32>(++refCount_); }

uint32 PLUGIN_API CPluginFactory::release() {
    // Decrement and read are one atomic step, so a single thread sees zero and deletes. The local
    // copy is needed because the member is gone after the delete.
    const int32 left = --refCount_;
    if (left == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(left);
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info) {
    if (!info) return kInvalidArgument;
    std::memcpy(info, &factoryInfo_, sizeof(PFactoryInfo));
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() { return static_cast<int32>(classes_.size()); }

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const {
    // With two classes, 0 and 1 are valid while -1 and 2 give nullptr. The negative test must come
    // before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int32>(classes_.size())) return nullptr;
    return &classes_[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info) {
    const ClassEntry* e = entryAt(index);
    if (!info) return kInvalidArgument;
    if (!e) return kInvalidArgument;
    *info = PClassInfo(e->info.cid, e->info.cardinality, e->info.category, e->info.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info) {
    const ClassEntry* e = entryAt(index);
    if (!info) return kInvalidArgument;
    if (!e) return kInvalidArgument;
    std::memcpy(info, &e->info, sizeof(PClassInfo2));
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info) {
    const ClassEntry* e = entryAt(index);
    if (!info) return kInvalidArgument;
    if (!e) return kInvalidArgument;
    // The stored text is narrow; fromAscii fills the wide structure from it.
    info->fromAscii(e->info);
    return kResultOk;
}

// Both ids are compared as raw id bytes, not as readable text. On any failure after the first
// check, *obj is left null.
tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj) {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid) return kInvalidArgument;
    for (const auto& c : classes_) {
        if (!FUnknownPrivate::iidEqual(c.info.cid, cid)) continue;
        FUnknown* instance = c.create(c.context);
        if (!instance) return kOutOfMemory;
        // The instance starts with one reference; queryInterface adds the caller's.
        const tresult r = instance->queryInterface(iid, obj);
        // Drops the creation reference. If the query succeeded the caller's reference remains; if
        // it failed, the instance normally goes away here.
        instance->release();
        if (r != kResultOk) *obj = nullptr;
        return r == kResultOk ? kResultOk : kNoInterface;
    }
    return kNoInterface;
}

// The context is ignored and no reference to it is kept.
tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown*) { return kResultOk; }

}  // namespace Steinberg
