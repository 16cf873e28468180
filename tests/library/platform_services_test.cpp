// The platform services beneath the library: texts and paths as UTF-8 on
// every platform, and which web links may be handed to the system.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "library/file_helpers.h"
#include "platform/utf8_path.h"
#include "platform/web_link.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

namespace fs = std::filesystem;

// Windows paths are UTF-16: a name must reach the disk and come back from a
// listing as the same UTF-8 text, not through the system code page.
TEST(Utf8Paths, NamesRoundTripThroughTheDisk) {
    test::TempFolder folder;
    const std::vector<std::string> names = {"B\xC3\xA4ss \xE2\x99\xAB.json", "\xE6\x97\xA5\xE6\x9C\xAC", "plain",
                                            "\xF0\x9F\x8E\xB9 keys"};
    for (const std::string& name : names) {
        const fs::path path = folder.path() / PathFromUtf8(name);
        ASSERT_TRUE(WriteFileAtomically(path, name)) << name;
        std::string back;
        EXPECT_TRUE(ReadFileToString(path, back));
        EXPECT_EQ(back, name);
        EXPECT_EQ(Utf8FromPath(path.filename()), name);
    }
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        listed.push_back(Utf8FromPath(entry.path().filename()));
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST(Utf8Paths, GenericFormAndEmptyText) {
    EXPECT_EQ(GenericUtf8FromPath(PathFromUtf8("a") / PathFromUtf8("\xC3\xA4") / "c.wav"), "a/\xC3\xA4/c.wav");
    EXPECT_TRUE(PathFromUtf8("").empty());
    EXPECT_EQ(Utf8FromPath(fs::path()), "");
}

TEST(WebLinks, OnlyWebAndMailLinksAreOpened) {
    struct Case {
        const char* link;
        bool openable;
    };
    const Case cases[] = {
        {"https://zelk.example", true},
        {"HTTP://zelk.example/a?b=c", true},
        {"mailto:support@zelk.example", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://zelk.example/ -e", false},
        {"https://zelk.example/\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsOpenableWebLink(c.link), c.openable) << c.link;
    EXPECT_FALSE(OpenWebLink("file:///etc/passwd"));
}

}  // namespace
}  // namespace zelk
