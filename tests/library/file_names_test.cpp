/*
 * Checks, mostly with tables of cases, how free-form names become file names and back: escaping,
 * unescaping, cutting to length, validating, repairing UTF-8 and ordering. Escaping must be
 * reversible, so tables check both directions where they can. Where the file system has the last
 * word, the tests also write real files under the resulting names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "library/file_helpers.h"
#include "library/file_names.h"
#include "platform/utf8_path.h"
#include "tests/support/temp_folder.h"

namespace zelk {
namespace {

#ifdef _WIN32
// Chooses which expected column of PlatformNameRules applies to the system the tests run on.
constexpr bool kWindowsNameRules = true;
#else
constexpr bool kWindowsNameRules = false;
#endif

TEST(FileNames, EscapeTable) {
    struct Case {
        std::string name;
        std::string escaped;
    };
    // The percent sign is escaped too, or unescaping would be ambiguous. A dot is escaped only at
    // the start, so "..x" becomes "%2E.x", and UTF-8 characters stay readable. Strings holding a
    // zero byte need their explicit length.
    const Case cases[] = {
        {"a/b:c", "a%2Fb%3Ac"},
        {"100%", "100%25"},
        {".hidden", "%2Ehidden"},
        {"..x", "%2E.x"},
        {"a.b", "a.b"},
        {"Kit 01 -_()[]{}.,;!'&+=@#$^~", "Kit 01 -_()[]{}.,;!'&+=@#$^~"},
        {"B\xC3\xA4ss \xE2\x99\xAB", "B\xC3\xA4ss \xE2\x99\xAB"},
        {"", ""},
        {"\"*<>?\\|`", "%22%2A%3C%3E%3F%5C%7C%60"},
        {std::string("\x01\x1F\x7F", 3), "%01%1F%7F"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EscapeFileName(c.name), c.escaped) << c.name;
        EXPECT_EQ(UnescapeFileName(c.escaped), c.name) << c.escaped;
    }
}

// Names Windows refuses or changes on the way to the disk; Linux keeps
// them as they are.
TEST(FileNames, PlatformNameRules) {
    struct Case {
        std::string name;
        std::string linuxEscaped;
        std::string windowsEscaped;
    };
    // On Windows a reserved device name has its first letter escaped: 'C' is 0x43, so "CON"
    // becomes "%43ON". The match ignores case and looks at the part before the dot without
    // trailing spaces, which is why "AUX .x" is caught while "COM10" and "CONSOLE" are not. Every
    // dot and space at the end is escaped as well.
    const Case cases[] = {
        {"CON", "CON", "%43ON"},
        {"nul.json", "nul.json", "%6Eul.json"},
        {"Com1", "Com1", "%43om1"},
        {"AUX .x", "AUX .x", "%41UX .x"},
        {"LPT\xC2\xB9", "LPT\xC2\xB9", "%4CPT\xC2\xB9"},
        {"COM10", "COM10", "COM10"},
        {"CONSOLE", "CONSOLE", "CONSOLE"},
        {"Drums.", "Drums.", "Drums%2E"},
        {"Pad  ", "Pad  ", "Pad%20%20"},
        {"a. .", "a. .", "a%2E%20%2E"},
        {"..", "%2E.", "%2E%2E"},
    };
    test::TempFolder folder;
    std::set<std::string> written;
    for (const Case& c : cases) {
        const std::string escaped = EscapeFileName(c.name);
        EXPECT_EQ(escaped, kWindowsNameRules ? c.windowsEscaped : c.linuxEscaped) << c.name;
        EXPECT_EQ(UnescapeFileName(escaped), c.name) << escaped;
        // Every escaped name is a file of its own that lists back as written.
        EXPECT_TRUE(WriteFileAtomically(folder.path() / PathFromUtf8(escaped + ".json"), c.name)) << escaped;
        written.insert(escaped + ".json");
    }
    std::set<std::string> listed;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        listed.insert(Utf8FromPath(entry.path().filename()));
    // Comparing whole sets catches both a name the system changed and two names that ended up as
    // one file.
    EXPECT_EQ(listed, written);
}

TEST(FileNames, UnescapeLeavesWhatIsNotAnEscape) {
    struct Case {
        std::string text;
        std::string unescaped;
    };
    // Hex digits of either case are accepted, and a percent sign without two of them after it
    // stays as text. In "%%41" the first sign is therefore kept and "%41" then gives 'A'.
    const Case cases[] = {
        {"%2e", "."},   {"%2E", "."},           {"%zz", "%zz"}, {"%4", "%4"},
        {"50%", "50%"}, {"My%2FKit", "My/Kit"}, {"%%41", "%A"}, {"%4g1", "%4g1"},
    };
    for (const Case& c : cases) EXPECT_EQ(UnescapeFileName(c.text), c.unescaped) << c.text;
}

TEST(FileNames, EveryByteRoundTripsAndSafeBytesAreExactlyTheKeptOnes) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // The string holds zero and bytes that are not valid UTF-8, so escaping has to be lossless for
    // arbitrary bytes.
    EXPECT_EQ(UnescapeFileName(EscapeFileName(all)), all);
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        // Inside the name, so that no rule for a name's ends applies.
        const std::string escaped = EscapeFileName("x" + one + "x");
        // Compares two truth values, so it fails both when a safe byte is escaped and when an
        // unsafe one is kept.
        EXPECT_EQ(escaped == "x" + one + "x", IsFileNameSafeChar(static_cast<unsigned char>(b))) << b;
        if (!IsFileNameSafeChar(static_cast<unsigned char>(b))) {
            // Five is the two 'x' characters plus one three-character escape.
            EXPECT_EQ(escaped.size(), 5u) << b;
        }
    }
}

TEST(FileNames, PresetPathForName) {
    EXPECT_EQ(PresetPathForName(""), "preset.json");  // not the hidden ".json"
    EXPECT_EQ(PresetPathForName("Bass/Lead"), "Bass%2FLead.json");
    EXPECT_EQ(PresetPathForName(".x"), "%2Ex.json");
    EXPECT_EQ(PresetPathForName("caf\xC3\xA9 %"), "caf\xC3\xA9 %25.json");
}

TEST(FileNames, LongPresetNamesAreCutToAWritableFileName) {
    const std::string twoByte = "\xC3\xA9";
    struct Case {
        std::string name;
        std::string stem;  // of the file name, before ".json"
    };
    // With ".json" taking 5 of 255 bytes, 250 remain for the stem, measured after escaping. A
    // hundred colons escape to 300 bytes; 83 escapes give 249 and one more would make 252. In the
    // last case 248 + 2 fills the 250 exactly, so only the "x" is dropped.
    const Case cases[] = {
        {std::string(250, 'a'), std::string(250, 'a')},  // the longest that fits stays whole
        {std::string(251, 'a'), std::string(250, 'a')},
        {std::string(100, ':'),
         [] {  // 300 bytes escaped: 83 whole escapes
             std::string stem;
             for (int i = 0; i < 83; ++i) stem += "%3A";
             return stem;
         }()},
        {std::string(249, 'b') + ":", std::string(249, 'b')},      // an escape is never cut
        {std::string(249, 'c') + twoByte, std::string(249, 'c')},  // nor a character
        {std::string(248, 'd') + twoByte + "x", std::string(248, 'd') + twoByte},
    };
    test::TempFolder folder;
    for (const Case& c : cases) {
        // Names the failing case by its first bytes and length, since the full names are too long
        // to read in a message.
        SCOPED_TRACE(c.name.substr(0, 8) + "... of " + std::to_string(c.name.size()));
        const std::string file = PresetPathForName(c.name);
        EXPECT_EQ(file, c.stem + ".json");
        EXPECT_LE(file.size(), kMaxFileNameBytes);
        EXPECT_TRUE(WriteFileAtomically(folder.path() / PathFromUtf8(file), "{}"));
    }
}

TEST(FileNames, EscapedNamesAreOneVisibleComponent) {
    // The check is on the escaped form: "%2E%2E" is an ordinary visible name, while a raw ".."
    // would climb out of the folder.
    for (const char* good : {"Kit", "Drums%3AKit", "a%2Fb", "x.y", "%2E%2E", "caf\xC3\xA9"})
        EXPECT_TRUE(IsEscapedFileName(good)) << good;
    for (const char* bad : {"", ".", "..", ".hidden", "a/b", "../x", "a\\b", "a:b", "a\nb"})
        EXPECT_FALSE(IsEscapedFileName(bad)) << bad;
}

TEST(FileNames, MakeValidUtf8ReplacesOnlyBrokenBytes) {
    const std::string replacement = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string valid;
    };
    // Each broken byte gets a replacement of its own, so the three bytes of a surrogate become
    // three replacements. The literal "a\xFF" is split from "b" because 'b' is a hex digit and
    // would be read as part of the escape.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB5", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x8E\xB5"},
        {"a\xFF"
         "b",
         "a" + replacement + "b"},
        {"\xC3", replacement},                                                        // cut character
        {"\xC0\xAF", replacement + replacement},                                      // overlong slash
        {"\xED\xA0\x80", replacement + replacement + replacement},                    // surrogate
        {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // above U+10FFFF
        {"\x80z", replacement + "z"},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeValidUtf8(c.text), c.valid) << c.text;
}

TEST(FileNames, NameOrder) {
    struct Case {
        std::string a;
        std::string b;
        bool less;
    };
    // Letters compare without case and everything else by byte value, so digits do not count as
    // numbers: "b10" precedes "B2" because '1' is below '2'. "A" and "a" are less in neither
    // direction, so they tie. A name that is a prefix of another comes first.
    const Case cases[] = {
        {"b10", "B2", true}, {"B2", "b10", false}, {"ab", "abc", true}, {"abc", "ab", false},
        {"A", "a", false},   {"a", "A", false},    {"Z", "a", false},   {"_", "a", true},  // '_' 0x5F < 'a'
        {"[", "a", true},  // '[' sorts before letters, as a capital-folded byte order gives
    };
    for (const Case& c : cases) EXPECT_EQ(NameBytesLess(c.a, c.b), c.less) << c.a << " " << c.b;
}

}  // namespace
}  // namespace zelk
