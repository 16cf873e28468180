// A host stream that answers every read by a script taken from the input:
// the reader takes exactly the bytes the stream handed over up to its first
// short, empty or failed read, and reads nothing after it.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <pluginterfaces/base/ibstream.h>

#include "plugin/state_chunk.h"

namespace {

using Steinberg::int32;
using Steinberg::int64;
using Steinberg::tresult;

// Each read takes one script byte: its low bits choose how much of the
// request is served, bit 7 a failure.
class ScriptedStream : public Steinberg::IBStream {
public:
    ScriptedStream(const uint8_t* script, size_t scriptSize, const uint8_t* body, size_t bodySize)
        : script_(script), scriptSize_(scriptSize), body_(body), bodySize_(bodySize) {}

    tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API read(void* buffer, int32 numBytes, int32* numBytesRead) override {
        if (stopped_ || numBytes != zelk::kStreamReadBytes) std::abort();
        const uint8_t step = next_ < scriptSize_ ? script_[next_] : 0;
        ++next_;
        if ((step & 0x80) != 0) {
            stopped_ = true;
            return Steinberg::kResultFalse;
        }
        const int64 left = static_cast<int64>(bodySize_ - offset_);
        int64 served = numBytes;
        if ((step & 0x40) != 0) served = (static_cast<int64>(numBytes) * (step & 0x3F)) / 64;
        if (served > left) served = left;
        std::memcpy(buffer, body_ + offset_, static_cast<size_t>(served));
        offset_ += static_cast<size_t>(served);
        if (numBytesRead != nullptr) *numBytesRead = static_cast<int32>(served);
        expected_.insert(expected_.end(), body_ + offset_ - served, body_ + offset_);
        if (served < numBytes) stopped_ = true;
        return Steinberg::kResultOk;
    }
    tresult PLUGIN_API write(void*, int32, int32*) override { return Steinberg::kResultFalse; }
    tresult PLUGIN_API seek(int64, int32, int64*) override { return Steinberg::kResultFalse; }
    tresult PLUGIN_API tell(int64*) override { return Steinberg::kResultFalse; }

    const std::vector<uint8_t>& Expected() const { return expected_; }

private:
    const uint8_t* script_;
    size_t scriptSize_;
    const uint8_t* body_;
    size_t bodySize_;
    size_t next_ = 0;
    size_t offset_ = 0;
    bool stopped_ = false;  // a short or failed read ends the reading
    std::vector<uint8_t> expected_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte says how many script bytes follow; the rest is the body.
    if (size < 1) return 0;
    const size_t scriptSize = std::min<size_t>(data[0], size - 1);
    ScriptedStream stream(data + 1, scriptSize, data + 1 + scriptSize, size - 1 - scriptSize);
    const std::vector<uint8_t> bytes = zelk::ReadWholeStream(stream);
    if (bytes != stream.Expected()) std::abort();
    return 0;
}
