// The saved state: chunk and blob byte layouts, refusals, the editor's
// document across a restore, and the host's getState/setState.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <random>
#include <string>

#include "document/preset_json.h"
#include "document/state_document.h"
#include "engine/engine.h"
#include "engine/sequencer/snapshot_codec.h"
#include "plugin/state_chunk.h"
#include "pluginterfaces/base/ibstream.h"
#include "tests/document/preset_fixture.h"
#include "tests/host/host_object.h"
#include "tests/host/hosted_plugin.h"
#include "tests/host/plugin_module.h"
#include "ui/editor/document_holder.h"

namespace zelk::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks the saved state at three levels: the chunk and blob functions on a bare Engine, the
// reading of a host stream, and getState and setState through the built module. Put, MakeBlob and
// MakeChunk lay out the expected bytes independently of the writer under test, so a matching
// mistake in reader and writer can't hide. A typical test reads a made chunk, looks at the engine,
// then writes and compares all bytes. The fixture's Stored, Kept and Last take the engine's
// mutexes themselves and must not be called with those held.
void Put(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Goes from the highest byte down, so 00 04 00 00 gives 0x400 = 1024. The caller must leave four
// bytes from at onward; nothing is checked here.
std::uint32_t Get(const Bytes& in, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | in[at + static_cast<size_t>(i)];
    return v;
}

// The defaults make the blob of a new engine: six zero offsets, no sequence and no kept bytes, 40
// bytes in all. Tests change single fields to get a variant.
struct BlobParts {
    std::uint32_t version = 1;
    std::vector<std::int32_t> offsets = {0, 0, 0, 0, 0, 0};
    std::vector<std::int32_t> snapshot;
    Bytes kept;
};

// Byte positions follow from the order: version at 4, offsets from 8, the snapshot count at 32,
// its values from 36, then the kept count and kept bytes. The malformed-blob test pokes at these
// positions, so the two must change together.
Bytes MakeBlob(const BlobParts& p) {
    Bytes out;
    Put(out, kSequencerBlobCode);
    Put(out, p.version);
    // Negative offsets go out in two's complement: -17 becomes 0xFFFFFFEF.
    for (std::int32_t v : p.offsets) Put(out, static_cast<std::uint32_t>(v));
    // Counts 32-bit values, whereas the count of the kept part below is in bytes.
    Put(out, static_cast<std::uint32_t>(p.snapshot.size()));
    for (std::int32_t v : p.snapshot) Put(out, static_cast<std::uint32_t>(v));
    Put(out, static_cast<std::uint32_t>(p.kept.size()));
    out.insert(out.end(), p.kept.begin(), p.kept.end());
    return out;
}

// The document starts at 12, the blob size is at 12 + D and the window size fills the last 8
// bytes. The total is 24 + D + B, which is 64 for an empty document and a 40-byte blob.
Bytes MakeChunk(const std::string& doc, const Bytes& blob, std::uint32_t width, std::uint32_t height) {
    Bytes out;
    Put(out, kStateChunkCode);
    Put(out, kStateChunkVersion);
    Put(out, static_cast<std::uint32_t>(doc.size()));
    out.insert(out.end(), doc.begin(), doc.end());
    Put(out, static_cast<std::uint32_t>(blob.size()));
    out.insert(out.end(), blob.begin(), blob.end());
    Put(out, width);
    Put(out, height);
    return out;
}

// Encodes a default image and overwrites the value at index 2, which the decoder returns as
// swingPercent. This ties the helper to the encoder's order of values; the swing makes one
// snapshot distinguishable from another.
std::vector<std::int32_t> ValidSnapshot(std::int32_t swing) {
    std::vector<std::int32_t> values = EncodeSequencerSnapshot(SequencerImage{});
    values[2] = swing;
    return values;
}

// Must stay above kFreshChunk, which is built from it: constants in one file are initialised from
// top to bottom.
const Bytes kEmptyBlob = MakeBlob({});
const Bytes kFreshChunk = MakeChunk("", kEmptyBlob, 0, 0);

// Gives each test its own Engine and wraps the calls that need a buffer, a size or a lock.
class StateChunkTest : public ::testing::Test {
protected:
    Bytes Write() {
        Bytes out;
        WriteStateChunk(engine, out);
        return out;
    }
    bool Read(const Bytes& bytes) {
        return ReadStateChunk(engine, bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    std::string Stored() {
        // StoredDocumentLocked returns a reference, so the lock is held until the bytes have been
        // copied into the string.
        std::lock_guard<std::mutex> lock(engine.Documents().StateMutex());
        const Bytes& doc = engine.Documents().StoredDocumentLocked();
        return std::string(doc.begin(), doc.end());
    }
    Sequencer& Seq() { return engine.GetSequencer(); }
    Bytes Kept() {
        // The returned copy is made before the lock is released, so callers may compare it at
        // leisure.
        std::lock_guard<std::mutex> lock(Seq().SnapshotMutex());
        return Seq().KeptBlobBytes();
    }
    std::vector<std::int32_t> Last() {
        std::lock_guard<std::mutex> lock(Seq().SnapshotMutex());
        return Seq().LastSnapshot();
    }
    std::unique_ptr<Engine> enginePtr = std::make_unique<Engine>();
    // Bound to the object above, so enginePtr has to be declared first.
    Engine& engine = *enginePtr;
};

TEST_F(StateChunkTest, FreshChunkAndStableRepeatedSaves) {
    EXPECT_EQ(Write().size(), 64u);
    EXPECT_EQ(Write(), kFreshChunk);
    EXPECT_EQ(Write(), Write());
}

// Offsets beyond 200 either way are limited on reading: 500 becomes 200 and -500 becomes -200,
// while -17 passes unchanged.
TEST_F(StateChunkTest, RoundTripOfDocumentBlobAndWindowSize) {
    BlobParts parts;
    parts.offsets = {500, -500, 200, -17, 0, 3};
    parts.snapshot = ValidSnapshot(60);
    parts.kept = {9, 8, 7, 0, 255};
    const std::string doc = R"({"zelk_sample":{"slots":[]}})";
    ASSERT_TRUE(Read(MakeChunk(doc, MakeBlob(parts), 1024, 754)));
    EXPECT_EQ(engine.Documents().StateCounter(), 1u);
    EXPECT_EQ(Stored(), doc);
    EXPECT_EQ(Seq().TrackOutputOffset(0), 200);
    EXPECT_EQ(Seq().TrackOutputOffset(1), -200);
    EXPECT_EQ(Seq().TrackOutputOffset(3), -17);
    EXPECT_EQ(Last(), parts.snapshot);
    EXPECT_EQ(Kept(), parts.kept);
    EXPECT_EQ(engine.Documents().EditorWidth(), 1024.0);
    EXPECT_EQ(engine.Documents().EditorHeight(), 754.0);

    // The save carries the limited offsets, not those that were read, so this first round trip is
    // not byte for byte.
    BlobParts clamped = parts;
    clamped.offsets = {200, -200, 200, -17, 0, 3};
    EXPECT_EQ(Write(), MakeChunk(doc, MakeBlob(clamped), 1024, 754));

    // From the limited values on the state is stable: a second engine gives back the very bytes it
    // was given.
    auto other = std::make_unique<Engine>();
    const Bytes saved = Write();
    ASSERT_TRUE(ReadStateChunk(*other, saved.data(), static_cast<std::int64_t>(saved.size())));
    Bytes again;
    WriteStateChunk(*other, again);
    EXPECT_EQ(again, saved);
}

// Rounds to the nearest whole number: 1023.5 is saved as 1024 and 753.4 as 753.
TEST_F(StateChunkTest, WindowSizeIsRoundedAndKeptOnlyWhenBothArePositive) {
    engine.Documents().SetEditorSize(1023.5, 753.4);
    const Bytes saved = Write();
    EXPECT_EQ(Get(saved, saved.size() - 8), 1024u);
    EXPECT_EQ(Get(saved, saved.size() - 4), 753u);
    engine.Documents().SetEditorSize(-5.0, 300.0);
    // Offset 56 is the width field of a 64-byte chunk. A width of -5 is saved as 0 although the
    // height was valid.
    EXPECT_EQ(Get(Write(), 56), 0u);

    engine.Documents().SetEditorSize(800, 600);
    // A chunk with one side at 0 is accepted, but its size is passed over and 800 x 600 stays.
    ASSERT_TRUE(Read(MakeChunk("", kEmptyBlob, 1024, 0)));
    EXPECT_EQ(engine.Documents().EditorWidth(), 800.0);
    EXPECT_EQ(engine.Documents().EditorHeight(), 600.0);
}

TEST_F(StateChunkTest, RefusedChunksChangeNothing) {
    const std::string doc = R"({"kept":"document"})";
    // Something has to be stored first, or a refusal that cleared the document would go unnoticed.
    // It also brings the state counter to 1.
    ASSERT_TRUE(Read(MakeChunk(doc, kEmptyBlob, 0, 0)));
    Bytes wrongCode = kFreshChunk;
    wrongCode[3] = 'X';
    Bytes hugeDocument = kFreshChunk;
    hugeDocument[8] = 0xF8;  // D = 0xFFFFFFF8 must not wrap
    hugeDocument[9] = hugeDocument[10] = hugeDocument[11] = 0xFF;
    Bytes shortDocument = MakeChunk("{\"a\":1}", kEmptyBlob, 0, 0);
    // The document claims 7 bytes and 5 remain. The list below also holds a chunk of 11 bytes, one
    // short of a full header.
    shortDocument.resize(12 + 5);
    std::vector<Bytes> refused = {{},        {0x50, 0x53, 0x4B}, Bytes(kFreshChunk.begin(), kFreshChunk.begin() + 11),
                                  wrongCode, hugeDocument,       shortDocument};
    // A readable header with a document that is no JSON object.
    BlobParts other;
    // The blob and the 900 x 700 size are valid, so if either were applied before the document was
    // found unusable, the checks in the loop would show it.
    other.snapshot = ValidSnapshot(80);
    for (const char* unusable : {"not json", "[]", "\"\"", " ", "{\"a\":", "5"})
        refused.push_back(MakeChunk(unusable, MakeBlob(other), 900, 700));
    const std::vector<std::int32_t> snapshotBefore = Last();
    for (const Bytes& bytes : refused) {
        EXPECT_FALSE(Read(bytes));
        EXPECT_EQ(engine.Documents().StateCounter(), 1u);
        EXPECT_EQ(Stored(), doc);
        EXPECT_EQ(Last(), snapshotBefore);
        EXPECT_EQ(engine.Documents().EditorWidth(), 0.0);
    }
    // A null pointer is refused even though the size given would be enough.
    EXPECT_FALSE(ReadStateChunk(engine, nullptr, 64));
}

// A chunk may end early, or its blob size may be impossible, and still be accepted: the document
// is taken and the parts that can't be located keep their old values.
TEST_F(StateChunkTest, PartialChunks) {
    BlobParts parts;
    parts.offsets = {10, 10, 10, 10, 10, 10};
    parts.kept = {1};
    // Twelve bytes with D = 0: an empty document, nothing else.
    engine.Documents().SetEditorSize(640, 480);
    ASSERT_TRUE(Read(Bytes(kFreshChunk.begin(), kFreshChunk.begin() + 12)));
    EXPECT_EQ(engine.Documents().StateCounter(), 1u);
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(engine.Documents().EditorWidth(), 640.0);

    // A blob claiming more than remains: the document only.
    Bytes overlong = MakeChunk("{}", MakeBlob(parts), 1024, 754);
    // D is 2, so B fills bytes 14 to 17. With byte 16 at 0xFF the 41-byte blob claims 0xFF0029
    // bytes, far more than remain.
    overlong[15 + 1] = 0xFF;  // B's second byte
    ASSERT_TRUE(Read(overlong));
    EXPECT_EQ(Stored(), "{}");
    // Still 0, not the 10 in the blob. The window size stays too, as its place depends on where
    // the blob ends.
    EXPECT_EQ(Seq().TrackOutputOffset(0), 0);
    EXPECT_EQ(engine.Documents().EditorWidth(), 640.0);

    // B = 0xFFFFFFFF must not wrap either.
    Bytes hugeBlob = MakeChunk("[]", MakeBlob(parts), 1024, 754);
    // Turns the two-byte document into an empty object, the smallest text that is accepted.
    hugeBlob[12] = '{';
    hugeBlob[13] = '}';
    // The blob starts at 18, and 18 + 0xFFFFFFFF is 17 in 32 bits, which would seem to fit.
    for (int i = 0; i < 4; ++i) hugeBlob[14 + static_cast<size_t>(i)] = 0xFF;
    ASSERT_TRUE(Read(hugeBlob));
    EXPECT_EQ(Stored(), "{}");
    EXPECT_TRUE(Kept().empty());
    // All three chunks were accepted, so the counter moved for each of them.
    EXPECT_EQ(engine.Documents().StateCounter(), 3u);
}

TEST_F(StateChunkTest, MalformedBlobsAreIgnoredWhole) {
    BlobParts good;
    good.offsets = {1, 2, 3, 4, 5, 6};
    good.snapshot = ValidSnapshot(55);
    good.kept = {4, 4};
    const Bytes goodBlob = MakeBlob(good);
    // A good blob goes in first, with values unlike those of a new engine, so both a partial
    // change and a reset would be seen.
    ASSERT_TRUE(ReadSequencerBlob(Seq(), goodBlob.data(), static_cast<std::int64_t>(goodBlob.size())));

    BlobParts zeroVersion = good;
    zeroVersion.version = 0;
    // Readable apart from its version; an offset of 9 turning up would mean the offsets were taken
    // before the version was checked.
    zeroVersion.offsets = {9, 9, 9, 9, 9, 9};
    Bytes keptPastEnd = MakeBlob(good);
    // Two kept bytes are announced and one is left.
    keptPastEnd.pop_back();
    Bytes hugeCount = MakeBlob(good);
    // The snapshot count. Multiplied by 4 in 32 bits it would be 0xFFFFFFFC, so the size check
    // must not rely on that product.
    for (int i = 0; i < 4; ++i) hugeCount[32 + static_cast<size_t>(i)] = 0xFF;
    Bytes hugeKept = MakeBlob(good);
    // The kept count follows the 36 bytes of fixed fields and the snapshot values.
    const size_t keptAt = 36 + 4 * good.snapshot.size();
    hugeKept[keptAt] = 0xF8;  // X = 0xFFFFFFF8 must not wrap
    for (size_t i = 1; i < 4; ++i) hugeKept[keptAt + i] = 0xFF;
    Bytes wrongCode = MakeBlob(good);
    wrongCode[0] = 0;
    const std::vector<Bytes> bad = {MakeBlob(zeroVersion),
                                    keptPastEnd,
                                    hugeCount,
                                    hugeKept,
                                    wrongCode,
                                    Bytes(goodBlob.begin(), goodBlob.begin() + 35),
                                    Bytes{0x31, 0x53}};
    // The engine is not reset between blobs; each one must leave the good state in place for the
    // next. The 35-byte blob ends inside the snapshot count.
    for (const Bytes& blob : bad) {
        EXPECT_FALSE(ReadSequencerBlob(Seq(), blob.data(), static_cast<std::int64_t>(blob.size())));
        EXPECT_EQ(Seq().TrackOutputOffset(5), 6);
        EXPECT_EQ(Last(), good.snapshot);
        EXPECT_EQ(Kept(), good.kept);
    }

    // C = 5: offsets and kept bytes; no sequence, so none is kept.
    BlobParts five = good;
    five.offsets = {7, 7, 7, 7, 7, 7};
    // The count agrees with the bytes, so the blob is well formed, but five values are no
    // sequence. The call succeeds, the offsets become 7 and the sequence with swing 55 must be
    // gone.
    five.snapshot = {1, 2, 3, 4, 5};
    five.kept.clear();
    const Bytes fiveBlob = MakeBlob(five);
    ASSERT_TRUE(ReadSequencerBlob(Seq(), fiveBlob.data(), static_cast<std::int64_t>(fiveBlob.size())));
    EXPECT_EQ(Seq().TrackOutputOffset(2), 7);
    EXPECT_TRUE(Last().empty());
    EXPECT_TRUE(Kept().empty());
}

// A restored sequence takes effect in BeginBlock, so the tests on TargetImage need that call after
// each Read.
TEST_F(StateChunkTest, ARestoreWithoutASequenceRunsTheEmptyImage) {
    BlobParts swung;
    swung.snapshot = ValidSnapshot(70);
    ASSERT_TRUE(Read(MakeChunk("{}", MakeBlob(swung), 0, 0)));
    Seq().BeginBlock();  // the audio side adopts what was restored
    EXPECT_EQ(Seq().TargetImage().swingPercent, 70);
    BlobParts other = swung;
    other.snapshot = {1, 2, 3};
    // Three ways of having no usable sequence: an empty snapshot, one of three values that can't
    // be decoded, and a blob of length 0.
    for (const Bytes& chunk : {kFreshChunk, MakeChunk("{}", MakeBlob(other), 0, 0), MakeChunk("{}", {}, 0, 0)}) {
        // Puts swing 70 in front again without starting a block, so the following chunk has to
        // replace a sequence that is still waiting, not just one in use.
        ASSERT_TRUE(Read(MakeChunk("{}", MakeBlob(swung), 0, 0)));
        ASSERT_TRUE(Read(chunk));
        Seq().BeginBlock();
        EXPECT_EQ(Seq().TargetImage().swingPercent, SequencerImage{}.swingPercent);
        EXPECT_TRUE(Last().empty());
    }
    // The last chunk had no blob at all, yet the save writes the full 40-byte empty one.
    EXPECT_EQ(Write(), MakeChunk("{}", kEmptyBlob, 0, 0));
}

// A provider that reports length 0 has nothing to offer, and that must not wipe the stored text on
// a save.
TEST_F(StateChunkTest, ProviderAnswersAndZeroLengthKeepsTheStoredDocument) {
    ASSERT_TRUE(Read(MakeChunk("{\"stored\":1}", kEmptyBlob, 0, 0)));
    struct Fixed {
        static std::int32_t Size(void*) { return 0; }
        static std::int32_t Copy(void*, std::uint8_t*, std::int32_t) { return 0; }
    };
    int context = 0;
    engine.Documents().SetDocumentProvider(DocumentProvider{&context, &Fixed::Size, &Fixed::Copy});
    EXPECT_EQ(Stored(), "{\"stored\":1}");
    EXPECT_EQ(Write(), MakeChunk("{\"stored\":1}", kEmptyBlob, 0, 0));
    // The provider holds the address of a local, while the engine belongs to the fixture and
    // outlives this body, so it is taken out first.
    engine.Documents().SetDocumentProvider(DocumentProvider{});
}

// A state mutex taken again while getState holds it would hang: run each
// path on its own thread with a deadline.
template <typename F>
bool FinishesInTime(F&& f) {
    // The async policy forces a thread of its own; a deferred call would run inside the wait or
    // not at all.
    auto done = std::async(std::launch::async, std::forward<F>(f));
    return done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

// Follows one document through save, restore, pull, edit and close, to see at each point whether
// the engine's copy or the editor's is written.
TEST_F(StateChunkTest, EditorDocumentAcrossARestoreWithoutDeadlock) {
    DocumentHolder holder(engine);
    holder.Open();
    holder.samplerDocument = FullPreset();
    Bytes saved;
    // While the holder is open, a save has to fetch the text from the editor, which is where a
    // second lock of the state mutex could occur.
    ASSERT_TRUE(FinishesInTime([&] { saved = Write(); }));
    const std::string editorDoc = holder.SerializeDocument();
    EXPECT_EQ(Get(saved, 8), editorDoc.size());
    // The save also left the editor's text behind as the stored document.
    EXPECT_EQ(Stored(), editorDoc);

    // The restore wins over the editor's copy until the editor pulls it.
    const std::string restored =
        StateDocumentToJsonText(R"({"preset_name":"Restored","slots":[]})", std::nullopt, true);
    const Bytes chunk = MakeChunk(restored, kEmptyBlob, 0, 0);
    ASSERT_TRUE(FinishesInTime([&] { EXPECT_TRUE(Read(chunk)); }));
    Bytes afterRestore;
    ASSERT_TRUE(FinishesInTime([&] { afterRestore = Write(); }));
    // The holder still has the full preset at this point, so equal bytes prove that the restored
    // text was written and not the editor's.
    EXPECT_EQ(afterRestore, chunk);

    // From here the editor holds the restored document, and its later edits count again.
    holder.PullStateFromEngine();
    EXPECT_EQ(holder.samplerDocument.preset_name, "Restored");
    holder.samplerDocument.preset_name = "Edited";
    const Bytes edited = Write();
    EXPECT_NE(std::string(edited.begin(), edited.end()).find("\"Edited\""), std::string::npos);

    // Closing stores the editor's document; a later save writes it.
    holder.Close();
    // With the holder closed nothing supplies the text any more, so the same bytes must come from
    // the stored copy.
    EXPECT_EQ(Write(), edited);
}

// Counts reads and hands out the bytes in the sizes asked for.
class CountingStream : public HostObject<Steinberg::IBStream> {
public:
    explicit CountingStream(Bytes bytes) : bytes_(std::move(bytes)) {}
    // At the end of the data it still answers ok and reports 0 bytes, so the reader must go by the
    // count and not by the result. n must not be negative, as it is converted to an unsigned size.
    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 n, Steinberg::int32* got) override {
        ++reads;
        const size_t count = std::min(static_cast<size_t>(n), bytes_.size() - at_);
        // An empty vector may have a null data pointer, so nothing is copied for a count of 0.
        if (count > 0) std::memcpy(buffer, bytes_.data() + at_, count);
        at_ += count;
        if (got) *got = static_cast<Steinberg::int32>(count);
        return Steinberg::kResultOk;
    }
    // Writing, seeking and telling are refused, so a reader that asked for the length first would
    // get no help.
    Steinberg::tresult PLUGIN_API write(void*, Steinberg::int32, Steinberg::int32*) override {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64, Steinberg::int32, Steinberg::int64*) override {
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64*) override { return Steinberg::kResultFalse; }
    int reads = 0;

private:
    Bytes bytes_;
    size_t at_ = 0;
};

TEST(StateStream, ReadsIn4096ByteStepsUntilAShortOrEmptyRead) {
    struct Case {
        size_t size;
        int reads;
    };
    // A full step can't show that the data has ended, so 4096 bytes need a second, empty read,
    // while 4095 end with the first. 8199 bytes arrive as 4096, 4096 and 7.
    for (const Case c : {Case{4096, 2}, Case{4095, 1}, Case{0, 1}, Case{8192 + 7, 3}}) {
        Bytes bytes(c.size);
        for (size_t i = 0; i < c.size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
        CountingStream stream(bytes);
        EXPECT_EQ(ReadWholeStream(stream), bytes) << c.size;
        EXPECT_EQ(stream.reads, c.reads) << c.size;
    }
}

// Keeps the module loaded for as long as the plug-in instances of the test body live; a failed
// load skips the body.
class HostedStateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(module.Loaded()) << module.Error(); }
    PluginModule module{BuiltBundlePath()};
};

// Repeats the limits and refusals through setState and getState of the built module: -300 comes
// back as -200 and 250 as 200, with everything else byte for byte.
TEST_F(HostedStateTest, SetStateThenGetStateThroughTheHost) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    EXPECT_EQ(plugin.GetState(), kFreshChunk);

    BlobParts parts;
    parts.offsets = {-300, 1, 2, 3, 4, 250};
    parts.snapshot = ValidSnapshot(70);
    parts.kept = {1, 2, 3};
    const std::string doc = StateDocumentToJsonText(PresetToJsonText(FullPreset()), std::nullopt, false);
    EXPECT_EQ(plugin.SetState(MakeChunk(doc, MakeBlob(parts), 1024, 335)), Steinberg::kResultOk);
    BlobParts clamped = parts;
    clamped.offsets = {-200, 1, 2, 3, 4, 200};
    EXPECT_EQ(plugin.GetState(), MakeChunk(doc, MakeBlob(clamped), 1024, 335));

    // A refused chunk keeps all of it and says so.
    EXPECT_EQ(plugin.SetState({0x50, 0x53, 0x4B, 0x5A, 2, 0, 0, 0, 0xF8, 0xFF, 0xFF, 0xFF}), Steinberg::kResultFalse);
    // Compared with the earlier chunk, so document, sequence, offsets, kept bytes and window size
    // are all covered at once.
    EXPECT_EQ(plugin.GetState(), MakeChunk(doc, MakeBlob(clamped), 1024, 335));
    EXPECT_EQ(plugin.SetState(MakeChunk("not json", MakeBlob({}), 1, 1)), Steinberg::kResultFalse);
    EXPECT_EQ(plugin.GetState(), MakeChunk(doc, MakeBlob(clamped), 1024, 335));
}

// Damages a valid chunk instead of inventing bytes, so many rounds get past the header into the
// document and blob parsers. The fixed seed repeats the same damage in each run.
TEST_F(HostedStateTest, ArbitraryBytesNeverCrash) {
    HostedPlugin plugin(module.Factory());
    ASSERT_TRUE(plugin.Ok()) << plugin.Error();
    std::mt19937 random(7);
    const Bytes base = MakeChunk(R"({"zelk_steps":{},"zelk_sample":{"slots":[{}]}})", MakeBlob({}), 1, 1);
    for (int round = 0; round < 300; ++round) {
        Bytes bytes = base;
        // One to eight writes at random places; two can hit the same byte, and a write can leave
        // the value as it was.
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        // Cuts to any length from 0 to the full size, both included, and so never adds bytes.
        bytes.resize(random() % (bytes.size() + 1));
        // Taken in each round, because an accepted chunk changes the state that the next refusal
        // has to preserve.
        const Bytes before = plugin.GetState();
        const Steinberg::tresult result = plugin.SetState(bytes);
        EXPECT_TRUE(result == Steinberg::kResultOk || result == Steinberg::kResultFalse);
        if (result == Steinberg::kResultFalse) {
            EXPECT_EQ(plugin.GetState(), before);
        }
        // Whatever was accepted, the plug-in must still be able to save.
        EXPECT_FALSE(plugin.GetState().empty());
    }
}

}  // namespace
}  // namespace zelk::test
