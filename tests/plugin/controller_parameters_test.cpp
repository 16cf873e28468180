// The controller's units and parameters as a host lists them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/records/slot_params.h"
#include "plugin/controller.h"
#include "pluginterfaces/base/ustring.h"

namespace zelk {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

std::string Ascii(const TChar* text) {
    char buffer[256] = {};
    UString(const_cast<TChar*>(text), 128).toAscii(buffer, sizeof buffer);
    return buffer;
}

// One row of the list a host should see, compared field by field with the ParameterInfo at the
// same index.
struct ExpectedParameter {
    ParamID id;
    std::string title;
    int32 stepCount;
    double defaultNormalized;
    int32 flags;
    UnitID unit;
};

// Builds the list in the order the controller must publish it: slot by slot, then the scene, then
// the proxies channel by channel. Ids and counts are literals here, so a change to the
// controller's numbering, which saved host automation depends on, fails the census.
std::vector<ExpectedParameter> ExpectedCensus() {
    std::vector<ExpectedParameter> all;
    char title[64];
    for (int s = 0; s < 6; ++s) {
        for (int p = 0; p < kSlotParamCount; ++p) {
            // A skipped entry takes up no list index but still uses up its id, so ids have gaps
            // where indices do not: index 18 is entry 26, id 100026.
            if (IsSceneSlotParam(p)) continue;
            const SlotParamRangePair range = SlotParamRange(p);
            std::snprintf(title, sizeof title, "Slot %d %s", s + 1, std::string(kSlotParamSpecs[p].name).c_str());
            // One step for each whole number, so COARSE with -12..12 has 24. The default becomes
            // its distance from the minimum divided by the steps; the cast to double comes before
            // the division, or the fraction would be lost. END gives (1000 - 0) / 1000 = 1.
            const int steps = range.maximum - range.minimum;
            all.push_back({static_cast<ParamID>(100000 + s * 32 + p), title, steps,
                           double(SlotParamDefault(p) - range.minimum) / steps, ParameterInfo::kCanAutomate, 100 + s});
        }
    }
    // Step count is one less than the number of values: 7 for eight scenes.
    all.push_back({200000, "Scene", 7, 0.0, ParameterInfo::kCanAutomate, 200});
    for (int c = 0; c < 16; ++c)
        for (int k = 0; k < 130; ++k) {
            std::snprintf(title, sizeof title, "MIDI ch%d #%d", c + 1, k);
            // A step count of 0 means continuous in VST 3. Controller 129 is pitch bend in the
            // SDK's numbering and rests at its centre, hence 0.5.
            all.push_back({static_cast<ParamID>(1000 + c * 130 + k), title, 0, k == 129 ? 0.5 : 0.0,
                           ParameterInfo::kIsHidden, kRootUnitId});
        }
    return all;
}

class ControllerParametersTest : public ::testing::Test {
protected:
    // The parameters and units are read only after initialize(), and each test starts from a new
    // controller with its default values.
    void SetUp() override { ASSERT_EQ(controller->initialize(nullptr), kResultOk); }
    void TearDown() override {
        controller->terminate();
        controller->release();
    }
    ZelkSampleController* controller = new ZelkSampleController();
};

TEST_F(ControllerParametersTest, CensusListsEveryParameterInOrder) {
    const std::vector<ExpectedParameter> expected = ExpectedCensus();
    // Both sizes are asserted before the loop because expected[i] is indexed with the controller's
    // own count.
    ASSERT_EQ(expected.size(), 2195u);
    ASSERT_EQ(controller->getParameterCount(), 2195);
    for (int32 i = 0; i < controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), kResultOk);
        const ExpectedParameter& e = expected[i];
        SCOPED_TRACE(e.title);
        EXPECT_EQ(info.id, e.id);
        EXPECT_EQ(Ascii(info.title), e.title);
        EXPECT_EQ(Ascii(info.shortTitle), "");
        EXPECT_EQ(Ascii(info.units), "");
        EXPECT_EQ(info.stepCount, e.stepCount);
        EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, e.defaultNormalized);
        EXPECT_EQ(info.flags, e.flags);
        EXPECT_EQ(info.unitId, e.unit);
        // Nothing has been edited yet, so the current value must equal the published default.
        EXPECT_DOUBLE_EQ(controller->getParamNormalized(e.id), e.defaultNormalized);
    }
}

TEST_F(ControllerParametersTest, UnitsAreTheSixSlotsAndGlobal) {
    const char* names[] = {"Slot 1", "Slot 2", "Slot 3", "Slot 4", "Slot 5", "Slot 6", "Global"};
    // Slot units are 100 + slot, the same numbers the census expects in unitId. The root is not
    // among the seven, although the proxies belong to it.
    const UnitID ids[] = {100, 101, 102, 103, 104, 105, 200};
    ASSERT_EQ(controller->getUnitCount(), 7);
    for (int32 i = 0; i < 7; ++i) {
        UnitInfo info{};
        ASSERT_EQ(controller->getUnitInfo(i, info), kResultOk);
        EXPECT_EQ(info.id, ids[i]);
        EXPECT_EQ(Ascii(info.name), names[i]);
        EXPECT_EQ(info.parentUnitId, kRootUnitId);
        EXPECT_EQ(info.programListId, kNoProgramListId);
    }
}

TEST_F(ControllerParametersTest, ValuesConvertAndPrintAsTheHostSeesThem) {
    // Slot 3 END: 0..1000 in whole steps, default 1000.
    const ParamID end3 = 100000 + 2 * 32 + 15;
    EXPECT_EQ(end3, 100079u);
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(end3, 1.0), 1000.0);
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(end3, 0.5), 500.0);
    EXPECT_DOUBLE_EQ(controller->plainParamToNormalized(end3, 250.0), 0.25);
    // Coarse: plain = min + (max - min) x normalised.
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(100000, 0.0), -12.0);
    EXPECT_DOUBLE_EQ(controller->normalizedParamToPlain(100000, 1.0), 12.0);

    struct Case {
        ParamID id;
        double normalized;
        const char* text;
    };
    // Scene text counts from 1: 3/7 x 7 = 3, shown as "Scene 4". The second SOLO id is 100026 +
    // 160 = 100186, that of slot 6.
    const Case cases[] = {
        {100010, 0.0, "OFF"},     {100010, 1.0, "ON"},           // Slot 1 MUTE
        {100026, 0.0, "OFF"},     {100026 + 5 * 32, 1.0, "ON"},  // SOLO
        {200000, 0.0, "Scene 1"}, {200000, 3.0 / 7.0, "Scene 4"},
        {200000, 1.0, "Scene 8"},
    };
    for (const Case& c : cases) {
        String128 text{};
        ASSERT_EQ(controller->getParamStringByValue(c.id, c.normalized, text), kResultOk);
        EXPECT_EQ(Ascii(text), c.text) << c.id;
    }
    // Converting 1.0 to "ON" for this id above must not have changed the stored value.
    EXPECT_DOUBLE_EQ(controller->getParamNormalized(100010), 0.0);
}

TEST_F(ControllerParametersTest, MidiControllersMapOntoTheProxies) {
    struct Case {
        int32 bus;
        int16 channel;
        CtrlNumber controller;
        bool mapped;
        ParamID id;
    };
    // Valid requests are bus 0, channels 0..15 and controllers 0..129; the others step just
    // outside one limit at a time. The highest channel with controller 128 gives 1000 + 15 x 130 +
    // 128 = 3078.
    const Case cases[] = {
        {0, 2, 129, true, 1389}, {0, 0, 0, true, 1000}, {0, 15, 128, true, 3078}, {0, 0, 74, true, 1074},
        {1, 2, 129, false, 0},   {0, 2, 130, false, 0}, {0, 16, 0, false, 0},     {0, -1, 0, false, 0},
        {0, 0, -1, false, 0},    {-1, 0, 0, false, 0},
    };
    auto* mapping = static_cast<IMidiMapping*>(controller);
    for (const Case& c : cases) {
        ParamID id = 0;
        const tresult r = mapping->getMidiControllerAssignment(c.bus, c.channel, c.controller, id);
        EXPECT_EQ(r == kResultTrue, c.mapped) << c.bus << " " << c.channel << " " << c.controller;
        // The id is compared only for a mapped case; a refusal promises nothing about it.
        if (c.mapped) {
            EXPECT_EQ(id, c.id);
        }
    }
}

TEST_F(ControllerParametersTest, AnswersTheMidiMappingInterfaceAndItsClassName) {
    IMidiMapping* mapping = nullptr;
    ASSERT_EQ(controller->queryInterface(IMidiMapping::iid, reinterpret_cast<void**>(&mapping)), kResultOk);
    ASSERT_NE(mapping, nullptr);
    mapping->release();
    IUnitInfo* units = nullptr;
    ASSERT_EQ(controller->queryInterface(IUnitInfo::iid, reinterpret_cast<void**>(&units)), kResultOk);
    units->release();
    // With false only the object's own class name matches; with true the base classes are searched
    // as well.
    EXPECT_TRUE(controller->isTypeOf("ZelkSampleController", false));
    EXPECT_FALSE(controller->isTypeOf("EditController", false));
    for (const char* base : {"EditControllerEx1", "EditController", "ComponentBase", "FObject"})
        EXPECT_TRUE(controller->isTypeOf(base, true)) << base;
}

}  // namespace
}  // namespace zelk
