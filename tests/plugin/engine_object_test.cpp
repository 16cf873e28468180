// The engine object on its own: stored document, rings, callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/engine.h"

namespace zelk {
namespace {

// Here -1 stands for no channel override and no current scene.
TEST(EngineObject, NewEngineStartsEmpty) {
    auto engine = std::make_unique<Engine>();
    EXPECT_EQ(engine->SampleRate(), 44100.0);
    EXPECT_EQ(engine->Documents().GetDocumentSize(), 0);
    EXPECT_EQ(engine->Documents().StateCounter(), 0u);
    EXPECT_EQ(engine->InputChannelOverride(), -1);
    EXPECT_EQ(engine->CurrentScene(), -1);
    // Filled with recognisable values so that a failed pop can be seen to leave its outputs alone.
    std::uint8_t bytes[3] = {1, 2, 3};
    double beat = 5.0;
    EXPECT_FALSE(engine->PopMidiInput(bytes, &beat));
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(engine->PopSceneLaunch(&beat), -1);
    EXPECT_EQ(beat, 5.0);  // untouched on an empty ring
}

TEST(EngineObject, StoredDocumentCopyAndEmpty) {
    auto engine = std::make_unique<Engine>();
    const std::vector<std::uint8_t> doc = {'{', '"', 'a', '"', ':', '1', '}'};
    engine->Documents().StoreDocument(doc.data(), static_cast<std::int64_t>(doc.size()));
    EXPECT_EQ(engine->Documents().GetDocumentSize(), 7);

    struct Case {
        std::int32_t maximum;
        std::int32_t copied;
    };
    // The copy length is the smaller of the document size and the maximum, and a negative maximum
    // counts as 0: 100 gives 7, -1 gives 0.
    for (const Case& c : {Case{3, 3}, Case{7, 7}, Case{100, 7}, Case{0, 0}, Case{-1, 0}}) {
        // One byte longer than the document, so out[c.copied] exists even for a full copy. Finding
        // 0xEE there shows that nothing, not even a terminator, was written past the copy.
        std::vector<std::uint8_t> out(8, 0xEE);
        EXPECT_EQ(engine->Documents().CopyDocument(out.data(), c.maximum), c.copied) << c.maximum;
        for (int i = 0; i < c.copied; ++i) EXPECT_EQ(out[i], doc[i]);
        EXPECT_EQ(out[c.copied], 0xEE);
    }
    EXPECT_EQ(engine->Documents().CopyDocument(nullptr, 10), 0);

    // A zero length clears the document, and so does a null pointer with a length. The store in
    // between puts the 7 bytes back, or the second clear would prove nothing.
    engine->Documents().StoreDocument(doc.data(), 0);
    EXPECT_EQ(engine->Documents().GetDocumentSize(), 0);
    engine->Documents().StoreDocument(doc.data(), 7);
    engine->Documents().StoreDocument(nullptr, 7);
    EXPECT_EQ(engine->Documents().GetDocumentSize(), 0);
}

TEST(EngineObject, CallbacksOnlyWhenInstalled) {
    auto engine = std::make_unique<Engine>();
    engine->NotifySlotParam(0, 12, 50);  // nothing installed: nothing happens
    engine->NotifyScene(3);
    engine->Documents().CallResizeCallback(10, 20);

    std::vector<int> seen;
    // Scene numbers are recorded with 100 added to tell them apart from slot values: scene 4
    // appears as 104. The resize callback is set separately, on the document store.
    InstallEngineCallbacks(
        *engine,
        [&](int s, int p, int v) {
            seen.insert(seen.end(), {s, p, v});
        },
        [&](int scene) { seen.push_back(100 + scene); });
    engine->Documents().SetResizeCallback([&](double w, double h) { seen.insert(seen.end(), {int(w), int(h)}); });
    engine->NotifySlotParam(1, 2, 3);
    engine->NotifyScene(4);
    engine->Documents().CallResizeCallback(640, 480);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 104, 640, 480}));

    // Null functions uninstall both callbacks. The next notification must then be skipped, not
    // called through an empty function, and the six recorded numbers stay as they are.
    InstallEngineCallbacks(*engine, nullptr, nullptr);
    engine->NotifySlotParam(1, 2, 3);
    EXPECT_EQ(seen.size(), 6u);
}

TEST(EngineObject, SampleRateAndBlockLength) {
    auto engine = std::make_unique<Engine>();
    // Sets both values; the block length is read back from the sampler, so the engine has to pass
    // it on.
    engine->SetSampleRate(48000.0, 256);
    EXPECT_EQ(engine->SampleRate(), 48000.0);
    EXPECT_EQ(engine->GetSampler().MaxBlockLength(), 256);
    engine->SetSampleRate(96000.0, 0);  // 0 keeps the previous block length
    EXPECT_EQ(engine->SampleRate(), 96000.0);
    EXPECT_EQ(engine->GetSampler().MaxBlockLength(), 256);
}

}  // namespace
}  // namespace zelk
