// Any bytes through the sequencer reader; what it reads must write, read
// back, and reach a fixed point after one more round.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/sequencer_json_reader.h"
#include "document/sequencer_json_writer.h"

namespace {

std::string RoundTrip(const zelk::SequencerDocument& document, zelk::SequencerDocument& read) {
    const std::string text = zelk::SequencerToJsonText(document);
    std::string refused;
    if (zelk::ParseSequencerJson(text.data(), text.size(), read, refused) != zelk::kSequencerJsonRead) std::abort();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zelk::SequencerDocument document;
    std::string refused;
    const int32_t result = zelk::ParseSequencerJson(reinterpret_cast<const char*>(data), size, document, refused);
    if (result != zelk::kSequencerJsonRead) {
        if (document != zelk::SequencerDocument{}) std::abort();  // refused input leaves the target alone
        return 0;
    }
    zelk::SequencerDocument second;
    zelk::SequencerDocument third;
    zelk::SequencerDocument fourth;
    RoundTrip(document, second);
    const std::string text = RoundTrip(second, third);
    if (RoundTrip(third, fourth) != text) std::abort();
    return 0;
}
