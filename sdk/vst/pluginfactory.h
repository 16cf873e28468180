// Steinberg::CPluginFactory: a plug-in factory answering IPluginFactory,
// IPluginFactory2 and IPluginFactory3 over a list of registered classes.
#pragma once

#include <atomic>
#include <vector>

#include "pluginterfaces/base/ipluginbase.h"

namespace Steinberg {

// A reference-counted factory that deletes itself, so it has to be created with new and given up
// through release rather than delete.
class CPluginFactory : public IPluginFactory3 {
public:
    using CreateFunction = FUnknown* (*)(void* context);

    explicit CPluginFactory(const PFactoryInfo& info);
    virtual ~CPluginFactory();
    // A copy would duplicate the count without the references behind it, so copying is ruled out.
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    // Returns false only when createFunc is null.
    bool registerClass(const PClassInfo2& info, CreateFunction createFunc, void* context = nullptr);
    bool isClassRegistered(const FUID& cid) const;

    // The current reference count, for diagnostics and tests.
    int32 referenceCount() const { return refCount_.load(); }

    //--- FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE;
    uint32 PLUGIN_API release() SMTG_OVERRIDE;

    //--- IPluginFactory
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) SMTG_OVERRIDE;
    int32 PLUGIN_API countClasses() SMTG_OVERRIDE;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) SMTG_OVERRIDE;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) SMTG_OVERRIDE;

    //--- IPluginFactory2
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) SMTG_OVERRIDE;

    //--- IPluginFactory3
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) SMTG_OVERRIDE;
    tresult PLUGIN_API setHostContext(FUnknown* context) SMTG_OVERRIDE;

private:
    // What the host may read about a class, plus the callback and argument that create it.
    struct ClassEntry {
        PClassInfo2 info;
        CreateFunction create;
        void* context;
    };
    // Returns nullptr for an index out of range. The pointer is good until the next registerClass,
    // which may reallocate the vector.
    const ClassEntry* entryAt(int32 index) const;

    // Starts at one, the creator's own reference.
    std::atomic<int32> refCount_{1};
    PFactoryInfo factoryInfo_;
    // The order of entries is the index the host uses.
    std::vector<ClassEntry> classes_;
};

}  // namespace Steinberg
