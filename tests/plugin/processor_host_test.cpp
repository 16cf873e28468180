// The processor through the headless host: busses, set-up, lifecycle,
// processing edge cases, saved state.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/vstspeaker.h"
#include "public.sdk/source/common/memorystream.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"
#include "tests/support/alloc_guard.h"

namespace zelk::test {
namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

// Loads the built plug-in bundle and checks the processor from outside, through the interfaces a
// VST 3 host calls. The fixture owns the loaded module, and the tests make their HostedPlugin
// instances from its factory, so an instance must be gone before the module is. HostedPlugin
// covers creation, set-up, activation and block processing; where a test needs a refused call or
// an odd order, it goes straight to the component, processor or factory. The state tests compare
// whole byte vectors with kFreshChunk or an edited copy of it, so a change of layout breaks them.
class ProcessorTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use the factory
    // without checking for it.
    void SetUp() override { ASSERT_TRUE(module.Loaded()) << module.Error(); }
    // Built anew for each test, and destroyed after the locals of the test body, so plug-in
    // objects are released while their code is still loaded.
    PluginModule module{BuiltBundlePath()};
};

// Stops at the first zero or at the end of the array, so a name that fills it is still read within
// bounds. Each unit is cut to one char, which keeps ASCII names intact and would garble others.
std::string BusName(const BusInfo& info) {
    std::string s;
    for (char16 c : info.name) {
        if (!c) break;
        s.push_back(static_cast<char>(c));
    }
    return s;
}

struct BusCase {
    MediaType media;
    BusDirection dir;
    // Counts within one pair of media type and direction, so audio output, audio input and event
    // input each start at 0.
    int index;
    const char* name;
    BusType type;
    // Speaker channels for an audio bus, MIDI channels for the event bus.
    int channels;
};

const BusCase kBusses[] = {
    {kAudio, kOutput, 0, "Stereo Out", kMain, 2}, {kAudio, kOutput, 1, "Out 1", kAux, 2},
    {kAudio, kOutput, 2, "Out 2", kAux, 2},       {kAudio, kOutput, 3, "Out 3", kAux, 2},
    {kAudio, kOutput, 4, "Out 4", kAux, 2},       {kAudio, kOutput, 5, "Out 5", kAux, 2},
    {kAudio, kInput, 0, "Sampling In", kAux, 2},  {kEvent, kInput, 0, "MIDI In", kMain, 16},
};

TEST_F(ProcessorTest, BussesInOrderWithNamesTypesAndChannels) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    IComponent* c = plugin.Component();
    EXPECT_EQ(c->getBusCount(kAudio, kOutput), 6);
    EXPECT_EQ(c->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(c->getBusCount(kEvent, kInput), 1);
    EXPECT_EQ(c->getBusCount(kEvent, kOutput), 0);
    for (const BusCase& b : kBusses) {
        SCOPED_TRACE(b.name);
        BusInfo info{};
        ASSERT_EQ(c->getBusInfo(b.media, b.dir, b.index, info), kResultOk);
        EXPECT_EQ(BusName(info), b.name);
        EXPECT_EQ(info.busType, b.type);
        EXPECT_EQ(info.channelCount, b.channels);
        EXPECT_EQ(info.direction, b.dir);
        EXPECT_TRUE(info.flags & BusInfo::kDefaultActive);
        // On, off and on again: switching a bus must work from either state, and it is left
        // active.
        EXPECT_EQ(c->activateBus(b.media, b.dir, b.index, true), kResultOk);
        EXPECT_EQ(c->activateBus(b.media, b.dir, b.index, false), kResultOk);
        EXPECT_EQ(c->activateBus(b.media, b.dir, b.index, true), kResultOk);
    }
    BusInfo info{};
    // Six outputs have indices 0 to 5, so 6 is the first one past the end. The calls below add a
    // negative index and a direction with no bus at all.
    EXPECT_NE(c->getBusInfo(kAudio, kOutput, 6, info), kResultOk);
    EXPECT_NE(c->activateBus(kAudio, kOutput, 6, true), kResultOk);
    EXPECT_NE(c->activateBus(kAudio, kInput, -1, true), kResultOk);
    EXPECT_NE(c->activateBus(kEvent, kOutput, 0, true), kResultOk);
}

// Changes one output at a time from the accepted all-stereo layout, so a refusal can be traced to
// that entry.
TEST_F(ProcessorTest, ArrangementsSampleSizesLatencyAndContextRequirements) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    IAudioProcessor* p = plugin.Processor();
    SpeakerArrangement in[1] = {SpeakerArr::kStereo};
    SpeakerArrangement out[6];
    for (auto& a : out) a = SpeakerArr::kStereo;
    EXPECT_EQ(p->setBusArrangements(in, 1, out, 6), kResultTrue);
    out[0] = SpeakerArr::kMono;
    EXPECT_NE(p->setBusArrangements(in, 1, out, 6), kResultTrue);
    out[0] = SpeakerArr::k51;
    EXPECT_NE(p->setBusArrangements(in, 1, out, 6), kResultTrue);
    // Starts at 0, so the stereo value must come from the call. It also shows that the refused
    // mono and 5.1 requests left bus 0 as it was.
    SpeakerArrangement arr = 0;
    EXPECT_EQ(p->getBusArrangement(kOutput, 0, arr), kResultTrue);
    EXPECT_EQ(arr, SpeakerArr::kStereo);
    EXPECT_NE(p->getBusArrangement(kOutput, 9, arr), kResultTrue);

    EXPECT_EQ(p->canProcessSampleSize(kSample32), kResultTrue);
    EXPECT_EQ(p->canProcessSampleSize(kSample64), kResultFalse);
    EXPECT_EQ(p->getLatencySamples(), 0u);
    EXPECT_EQ(p->getTailSamples(), 0u);

    IProcessContextRequirements* req = nullptr;
    ASSERT_EQ(p->queryInterface(IProcessContextRequirements::iid, reinterpret_cast<void**>(&req)), kResultOk);
    const uint32 flags = req->getProcessContextRequirements();
    // Tests the bits one by one, so a failure prints the missing flag; further flags in the mask
    // are allowed.
    for (uint32 need :
         {IProcessContextRequirements::kNeedTransportState, IProcessContextRequirements::kNeedProjectTimeMusic,
          IProcessContextRequirements::kNeedTempo, IProcessContextRequirements::kNeedTimeSignature})
        EXPECT_TRUE(flags & need) << need;
    // queryInterface handed over a reference of its own, which has to be given back before the
    // plug-in goes.
    req->release();
}

TEST_F(ProcessorTest, SixtyFourBitSetupIsRefusedAndThirtyTwoStillWorks) {
    HostedPlugin::Options options;
    // setupProcessing belongs to the inactive state, so the instance must not be activated by the
    // host before the two set-up calls.
    options.activate = false;
    HostedPlugin plugin(module.Factory(), options);
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    ProcessSetup setup{kRealtime, kSample64, 512, 44100.0};
    EXPECT_NE(plugin.Processor()->setupProcessing(setup), kResultOk);
    setup.symbolicSampleSize = kSample32;
    EXPECT_EQ(plugin.Processor()->setupProcessing(setup), kResultOk);
    // Activation follows the accepted set-up, and the block below uses the full 512 frames
    // announced in it.
    ASSERT_TRUE(plugin.SetActive(true));
    EXPECT_EQ(plugin.Process(512), kResultOk);
}

TEST_F(ProcessorTest, ConnectSucceedsWhenNoMessageCanBeAllocated) {
    HostedPlugin::Options options;
    options.hostContext = false;
    HostedPlugin plugin(module.Factory(), options);
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    EXPECT_EQ(plugin.ConnectResult(), kResultOk);
    EXPECT_EQ(plugin.Controller()->createView("editor"), nullptr);
    EXPECT_EQ(plugin.Process(64), kResultOk);
}

// Instance b keeps processing while a is switched off and on, so state shared between instances by
// mistake would show up in b.
TEST_F(ProcessorTest, RepeatedLifecyclesAndTwoInstancesSideBySide) {
    HostedPlugin a(module.Factory());
    HostedPlugin b(module.Factory());
    ASSERT_TRUE(a.Ok() && b.Ok()) << a.Error() << b.Error();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(a.SetActive(false));
        ASSERT_TRUE(a.SetActive(true));
        EXPECT_EQ(a.Process(64), kResultOk);
        EXPECT_EQ(b.Process(64), kResultOk);
    }
    // initialize/terminate cycles on one instance.
    IComponent* c = a.Component();
    // A component has to be inactive before terminate is called on it.
    ASSERT_TRUE(a.SetActive(false));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(c->terminate(), kResultOk);
        ASSERT_EQ(c->initialize(nullptr), kResultOk);
        // Busses must not pile up: if initialize added six outputs without terminate dropping the
        // old ones, the second pass would count 12.
        EXPECT_EQ(c->getBusCount(kAudio, kOutput), 6);
        EXPECT_EQ(c->getBusCount(kEvent, kInput), 1);
    }
}

TEST_F(ProcessorTest, ProcessEdgeCasesNeverCrashOrMakeNaN) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    EXPECT_EQ(plugin.Process(0), kResultOk);
    EXPECT_EQ(plugin.Process(256, false), kResultOk);
    plugin.sendContext = false;
    EXPECT_EQ(plugin.Process(128), kResultOk);
    plugin.sendContext = true;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(1, 4096);
    // The ends of the range and their neighbours are listed by hand, then 40 sizes come from a
    // fixed seed, which gives 45 blocks that repeat from run to run.
    std::vector<int> sizes = {1, 2, 3, 4095, 4096};
    for (int i = 0; i < 40; ++i) sizes.push_back(size(rng));
    for (int n : sizes) {
        plugin.Events().AddNoteOn(0, 0, 60, 0.8f);
        // n is at least 1, so the offset stays in the block. With n = 1 both events fall on frame
        // 0, the note-on queued first.
        plugin.Events().AddNoteOff(n - 1, 0, 60);
        ASSERT_EQ(plugin.Process(n), kResultOk);
        for (int bus = 0; bus < 6; ++bus)
            for (int ch = 0; ch < 2; ++ch)
                for (int f = 0; f < n; ++f) ASSERT_TRUE(std::isfinite(plugin.Out(bus, ch, f)));
    }
}

TEST_F(ProcessorTest, ABlockAllocatesNothingAndTakesNoLock) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    plugin.Process(512);  // first block after activation
    // Queued before the guard exists, so memory taken by the host's event list is not charged to
    // the block.
    plugin.Events().AddNoteOn(10, 0, 60, 1.0f);
    AllocGuard guard;
    plugin.Process(512);
    EXPECT_EQ(guard.Allocations(), 0u);
    // The lock count means something only where locks can be counted; elsewhere the allocation
    // check stands alone.
    if (LockCountingAvailable()) {
        EXPECT_EQ(guard.Locks(), 0u);
    }
}

// Code, version, empty document, the blob of a new instance, window 0 x 0.
const std::vector<std::uint8_t> kFreshChunk = {
    0x50, 0x53, 0x4B, 0x5A, 2, 0, 0, 0, 0, 0, 0, 0,  // ZKSP, 2, D = 0
    40,   0,    0,    0,                             // B = 40
    0x31, 0x53, 0x4B, 0x5A, 1, 0, 0, 0,              // ZKS1, 1
    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,  // offsets 0..2
    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0,  // offsets 3..5
    0,    0,    0,    0,    0, 0, 0, 0,              // C = 0, X = 0
    0,    0,    0,    0,    0, 0, 0, 0,              // width, height
};

// The sum is 12 bytes of header, 4 for B, 40 of blob and 8 of window size, 64 in all. A null
// stream must be answered with false in both directions.
TEST_F(ProcessorTest, FreshStateIsTheSixtyFourByteEmptyChunk) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    EXPECT_EQ(plugin.GetState(), kFreshChunk);
    EXPECT_EQ(plugin.Component()->getState(nullptr), kResultFalse);
    EXPECT_EQ(plugin.Component()->setState(nullptr), kResultFalse);
}

TEST_F(ProcessorTest, StateRoundTripKeepsDocumentAndWindowSize) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    std::vector<std::uint8_t> chunk = kFreshChunk;
    const std::string doc = R"({"zelk_sample":{}})";
    // The text is 18 bytes long, so D fits in its lowest byte and the other three stay 0. A text
    // over 255 bytes would need them set too.
    chunk[8] = static_cast<std::uint8_t>(doc.size());
    chunk.insert(chunk.begin() + 12, doc.begin(), doc.end());
    // Taken after the insert, because the window size has moved: the chunk is now 82 bytes, with
    // the width at 74 and the height at 78. Little-endian 00 04 is 1024 and F2 02 is 754.
    const size_t size = chunk.size();
    chunk[size - 8] = 0x00;  // width 1024
    chunk[size - 7] = 0x04;
    chunk[size - 4] = 0xF2;  // height 754
    chunk[size - 3] = 0x02;
    EXPECT_EQ(plugin.SetState(chunk), kResultOk);
    EXPECT_EQ(plugin.GetState(), chunk);

    // A second instance has seen none of this, so what it returns can come only from the saved
    // bytes.
    HostedPlugin other(module.Factory());
    ASSERT_TRUE(other.Ok()) << other.Error();
    EXPECT_EQ(other.SetState(plugin.GetState()), kResultOk);
    EXPECT_EQ(other.GetState(), chunk);
}

TEST_F(ProcessorTest, RefusedChunksChangeNothingAndAnswerFalse) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    std::vector<std::uint8_t> wrongCode = kFreshChunk;
    wrongCode[0] = 'X';
    std::vector<std::uint8_t> hugeDocument = kFreshChunk;
    hugeDocument[8] = 0xF8;  // D = 0xFFFFFFF8 must not wrap
    // In 32 bits 12 + D would come out as 4, which looks well inside a 64-byte chunk; the bounds
    // check has to survive that.
    hugeDocument[9] = hugeDocument[10] = hugeDocument[11] = 0xFF;
    const std::vector<std::vector<std::uint8_t>> refused = {{}, {0x50, 0x53, 0x4B}, wrongCode, hugeDocument};
    for (const auto& bytes : refused) {
        EXPECT_EQ(plugin.SetState(bytes), kResultFalse);
        // Read back after each refusal, so a chunk that was applied in part before being turned
        // down is caught.
        EXPECT_EQ(plugin.GetState(), kFreshChunk);
    }
    EXPECT_EQ(plugin.SetState(kFreshChunk), kResultOk);
}

// One reference per thread, dropped at nearly the same moment. The count must fall atomically so
// that exactly one release sees zero and frees the object; 2000 rounds give a race many chances to
// appear.
TEST_F(ProcessorTest, TwoThreadsReleasingOneObjectFreeItOnce) {
    PClassInfo info{};
    module.Factory()->getClassInfo(1, &info);
    for (int i = 0; i < 2000; ++i) {
        FUnknown* obj = nullptr;
        ASSERT_EQ(module.Factory()->createInstance(info.cid, FUnknown::iid, reinterpret_cast<void**>(&obj)), kResultOk);
        // createInstance left the count at 1; this makes it 2, one for each release below. After
        // those, obj must not be touched.
        obj->addRef();
        std::thread t([obj] { obj->release(); });
        obj->release();
        t.join();
    }
}

}  // namespace
}  // namespace zelk::test
