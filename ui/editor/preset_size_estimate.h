// The top bar's estimate of the current preset's size on disk, cached
// until the slots' samples change.
#pragma once

#include <cstdint>
#include <string>

#include "ui/editor/document_holder.h"

namespace zelk::vst3 {

// "%.0f KB" in units of 1000 bytes below 1,000,000 bytes, else "%.1f MB".
std::string PresetSizeTextFor(std::uint64_t bytes);

class PresetSizeEstimate {
public:
    // The size text of the document's preset and its kept sequencer part.
    std::string Text(const DocumentHolder& document);
    // The next Text() measures again.
    void Forget() { key_.clear(); }
    // The samples the cached text was measured for.
    const std::string& Key() const { return key_; }

private:
    std::string key_;
    std::string text_;
};

}  // namespace zelk::vst3
