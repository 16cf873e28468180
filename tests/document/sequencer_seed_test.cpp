// The fuzzers' seed documents stay what their names say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/sequencer_json_reader.h"
#include "document/sequencer_json_writer.h"

namespace zelk {
namespace {

// The file name decides the expected result: a name containing "refused" must fail on its version,
// and any other seed must read. A new seed therefore has to be named to match its content.
TEST(SequencerSeeds, EverySeedReadsOrIsRefusedByVersion) {
    const std::filesystem::path folder = std::filesystem::path(ZELK_SOURCE_DIR) / "fuzz/seeds/fuzz_sequencer_json";
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Binary mode hands the parser the bytes as stored, without line-end translation.
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        const std::string text = content.str();
        SequencerDocument document;
        std::string refused;
        const bool expectRefused = entry.path().filename().string().find("refused") != std::string::npos;
        EXPECT_EQ(ParseSequencerJson(text.data(), text.size(), document, refused),
                  expectRefused ? kSequencerJsonNewerVersion : kSequencerJsonRead)
            << entry.path();
        ++seeds;
    }
    // Without this check an empty folder would pass, as the loop would test nothing.
    EXPECT_GT(seeds, 0);
}

}  // namespace
}  // namespace zelk
