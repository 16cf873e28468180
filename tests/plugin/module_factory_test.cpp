// The module as a host sees it: exports, factory records, class ids.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "tests/host/plugin_module.h"

namespace zelk::test {
namespace {

using namespace Steinberg;

// There is no SetUp here, so each test asserts Loaded() itself before it touches the factory.
class ModuleTest : public ::testing::Test {
protected:
    PluginModule module{BuiltBundlePath()};
};

TEST_F(ModuleTest, ExportsEntryPointsAndLoads) {
    ASSERT_TRUE(module.Loaded()) << module.Error();
    for (const char* name : {"GetPluginFactory", "ModuleEntry", "ModuleExit", "InitDll", "ExitDll"})
        EXPECT_NE(module.Symbol(name), nullptr) << name;
    // Everything else stays hidden.
    EXPECT_EQ(module.Symbol("_ZN9Steinberg7FObject7releaseEv"), nullptr);
}

TEST_F(ModuleTest, FactoryInfo) {
    ASSERT_TRUE(module.Loaded()) << module.Error();
    PFactoryInfo info{};
    ASSERT_EQ(module.Factory()->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Zelk");
    EXPECT_EQ(std::strncmp(info.email, "mailto:", 7), 0);
    EXPECT_GT(std::strlen(info.url), 0u);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    // The processor and its controller; the class indices used below are 0 and 1 in that order.
    EXPECT_EQ(module.Factory()->countClasses(), 2);
}

// Expected record of one factory class. The id appears three times: as four words, as bytes in
// word order, and as bytes in COM order. COM order reverses the first four bytes and each of the
// next two pairs, so 9D B3 82 20 becomes 20 82 B3 9D, and leaves the last eight unchanged.
struct ClassCase {
    int index;
    const char* category;
    const char* name;
    uint32 flags;
    const char* subCategories;
    uint32 words[4];
    uint8 linuxBytes[16];
    uint8 comBytes[16];  // Windows: the COM (GUID) order
};

// The published bytes of the platform the module was built for.
const uint8* PublishedBytes(const ClassCase& c) { return COM_COMPATIBLE ? c.comBytes : c.linuxBytes; }

// These ids are what hosts store in projects to find the plug-in again, so a changed byte here
// would break saved sessions.
const ClassCase kClasses[] = {
    {0,
     "Audio Module Class",
     "Zelk Sample",
     1,
     "Instrument|Sampler",
     {0x9DB38220, 0xFAADC05B, 0xB7D1EDD6, 0xAB580D8A},
     {0x9D, 0xB3, 0x82, 0x20, 0xFA, 0xAD, 0xC0, 0x5B, 0xB7, 0xD1, 0xED, 0xD6, 0xAB, 0x58, 0x0D, 0x8A},
     {0x20, 0x82, 0xB3, 0x9D, 0xAD, 0xFA, 0x5B, 0xC0, 0xB7, 0xD1, 0xED, 0xD6, 0xAB, 0x58, 0x0D, 0x8A}},
    {1,
     "Component Controller Class",
     "Zelk SampleController",
     0,
     "",
     {0xD1E643DA, 0x3EC5999A, 0x201BBA48, 0xF08B6940},
     {0xD1, 0xE6, 0x43, 0xDA, 0x3E, 0xC5, 0x99, 0x9A, 0x20, 0x1B, 0xBA, 0x48, 0xF0, 0x8B, 0x69, 0x40},
     {0xDA, 0x43, 0xE6, 0xD1, 0xC5, 0x3E, 0x9A, 0x99, 0x20, 0x1B, 0xBA, 0x48, 0xF0, 0x8B, 0x69, 0x40}},
};

TEST_F(ModuleTest, ClassRecordsEveryField) {
    ASSERT_TRUE(module.Loaded()) << module.Error();
    IPluginFactory2* f2 = nullptr;
    IPluginFactory3* f3 = nullptr;
    // The newer factory interfaces are reached by query. Each adds a reference that is released at
    // the end of the test.
    ASSERT_EQ(module.Factory()->queryInterface(IPluginFactory2::iid, reinterpret_cast<void**>(&f2)), kResultOk);
    ASSERT_EQ(module.Factory()->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&f3)), kResultOk);
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        PClassInfo2 info{};
        ASSERT_EQ(f2->getClassInfo2(c.index, &info), kResultOk);
        EXPECT_EQ(std::memcmp(info.cid, PublishedBytes(c), 16), 0);
        // FUID undoes the platform's byte order, so one set of words fits both builds while the
        // raw bytes above differ.
        FUID id = FUID::fromTUID(info.cid);
        uint32 w[4];
        id.to4Int(w[0], w[1], w[2], w[3]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(w[i], c.words[i]) << "word " << i + 1;
        EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
        EXPECT_STREQ(info.category, c.category);
        EXPECT_STREQ(info.name, c.name);
        EXPECT_EQ(info.classFlags, c.flags);
        EXPECT_STREQ(info.subCategories, c.subCategories);
        EXPECT_STREQ(info.vendor, "");
        EXPECT_STREQ(info.version, "2.0.0");
        EXPECT_STREQ(info.sdkVersion, "VST 3.7.12");
        // Text fields are zero padded to their full size.
        for (size_t i = std::strlen(info.name); i < sizeof(info.name); ++i) ASSERT_EQ(info.name[i], 0);

        // The same class is read again through the oldest record and the Unicode one, since a host
        // may use whichever it knows; id and name must agree in all three.
        PClassInfo v1{};
        ASSERT_EQ(module.Factory()->getClassInfo(c.index, &v1), kResultOk);
        EXPECT_EQ(std::memcmp(v1.cid, PublishedBytes(c), 16), 0);
        EXPECT_STREQ(v1.name, c.name);

        PClassInfoW wide{};
        ASSERT_EQ(f3->getClassInfoUnicode(c.index, &wide), kResultOk);
        EXPECT_EQ(std::memcmp(wide.cid, PublishedBytes(c), 16), 0);
        std::string name;
        // Narrowing each character is enough because the expected names are plain ASCII; the loop
        // stops at the terminator.
        for (char16 ch : wide.name) {
            if (!ch) break;
            name.push_back(static_cast<char>(ch));
        }
        EXPECT_EQ(name, c.name);
    }
    PClassInfo2 none{};
    // One past the last class and one before the first must both be refused.
    EXPECT_NE(f2->getClassInfo2(2, &none), kResultOk);
    EXPECT_NE(f2->getClassInfo2(-1, &none), kResultOk);
    f2->release();
    f3->release();
}

TEST_F(ModuleTest, SecondCallReturnsSameFactoryWithOneMoreReference) {
    ASSERT_TRUE(module.Loaded()) << module.Error();
    using FactoryFn = IPluginFactory* (*)();
    auto getFactory = reinterpret_cast<FactoryFn>(module.Symbol("GetPluginFactory"));
    // addRef() returns the new count, so subtracting 1 gives the count before this probe, and the
    // release puts it back.
    const uint32 before = module.Factory()->addRef() - 1;
    module.Factory()->release();
    IPluginFactory* again = getFactory();
    EXPECT_EQ(again, module.Factory());
    // getFactory() added one reference and this addRef() a second, hence before + 2. Both are
    // released below, which leaves the fixture's own reference intact.
    EXPECT_EQ(again->addRef(), before + 2);
    again->release();
    again->release();
}

TEST_F(ModuleTest, CreateInstanceRefusesUnknownIds) {
    ASSERT_TRUE(module.Loaded()) << module.Error();
    TUID unknown = INLINE_UID(1, 2, 3, 4);
    // Starts as a non-null dummy, so finding null afterwards proves that the failed call cleared
    // the result.
    void* obj = reinterpret_cast<void*>(1);
    EXPECT_NE(module.Factory()->createInstance(unknown, Vst::IComponent::iid, &obj), kResultOk);
    EXPECT_EQ(obj, nullptr);
    PClassInfo info{};
    module.Factory()->getClassInfo(0, &info);
    // The processor does not answer the controller interface.
    obj = reinterpret_cast<void*>(1);
    // The class id is valid this time; only the requested interface is wrong, and the result must
    // be cleared in this case too.
    EXPECT_NE(module.Factory()->createInstance(info.cid, Vst::IEditController::iid, &obj), kResultOk);
    EXPECT_EQ(obj, nullptr);
}

// The controller comes straight from the factory, with no initialize() and no link message, so
// createView() must cope with having no engine at all.
TEST_F(ModuleTest, ControllerHasNoViewBeforeTheEngineLink) {
    ASSERT_TRUE(module.Loaded()) << module.Error();
    PClassInfo info{};
    module.Factory()->getClassInfo(1, &info);
    Vst::IEditController* controller = nullptr;
    ASSERT_EQ(
        module.Factory()->createInstance(info.cid, Vst::IEditController::iid, reinterpret_cast<void**>(&controller)),
        kResultOk);
    EXPECT_EQ(controller->createView("editor"), nullptr);
    controller->release();
}

TEST(ModuleLoad, LoadUnloadRepeatedly) {
    for (int i = 0; i < 3; ++i) {
        // The object is destroyed at the end of each pass, so every load starts after the previous
        // module object is gone. State left behind by an unload would show up in the second or
        // third pass.
        PluginModule module{BuiltBundlePath()};
        ASSERT_TRUE(module.Loaded()) << module.Error();
    }
}

}  // namespace
}  // namespace zelk::test
