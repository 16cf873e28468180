// Any bytes as the sequencer's part of the saved state: a refusal changes
// nothing the next save writes; an accepted blob saves as a blob that
// reads back to the same save.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/engine.h"
#include "plugin/sequencer_blob.h"

namespace {

std::vector<std::uint8_t> Saved(zelk::Sequencer& sequencer) {
    std::vector<std::uint8_t> out;
    zelk::WriteSequencerBlob(sequencer, out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto* engine = new zelk::Engine();  // one instance, as a host keeps it
    zelk::Sequencer& sequencer = engine->GetSequencer();
    const std::vector<std::uint8_t> before = Saved(sequencer);
    if (!zelk::ReadSequencerBlob(sequencer, data, static_cast<std::int64_t>(size))) {
        if (Saved(sequencer) != before) std::abort();
        return 0;
    }
    const std::vector<std::uint8_t> saved = Saved(sequencer);
    if (!zelk::ReadSequencerBlob(sequencer, saved.data(), static_cast<std::int64_t>(saved.size()))) std::abort();
    if (Saved(sequencer) != saved) std::abort();
    return 0;
}
