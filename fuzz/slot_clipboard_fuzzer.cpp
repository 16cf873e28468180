// Any bytes as the slot clipboard file: a refusal fills nothing; what is
// read writes a clipboard text that reads and writes to the same text.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "library/slot_clipboard.h"

namespace {

std::string TextOf(const zelk::SlotClipboardContent& content) {
    std::optional<zelk::ClipboardTrack> track;
    if (content.track) track = zelk::ClipboardTrack{&*content.track, content.scenePatterns};
    return zelk::SlotClipboardJson(content.slot, track);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    zelk::SlotClipboardContent content;
    if (zelk::ParseSlotClipboard(input, content) != zelk::SlotClipboardRead::kRead) {
        if (!zelk::SameSlotRecord(content.slot, zelk::SlotRecord{}) || content.track) std::abort();
        return 0;
    }
    const std::string text = TextOf(content);
    zelk::SlotClipboardContent second;
    if (zelk::ParseSlotClipboard(text, second) != zelk::SlotClipboardRead::kRead) std::abort();
    if (TextOf(second) != text) std::abort();
    return 0;
}
