/*
 * Builds and recognises the names of temporary files and prepares the folder they go into.
 * TemporaryNameFor and IsTemporaryNameOf share CutName and the constants below, so a change to the
 * name's form must reach both, or the sweep no longer finds what the writer made.
 */
#include "library/temporary_files.h"

#include "document/text_utils.h"

namespace zelk {
namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr size_t kTokenDigits = 16;
// The fixed parts leave 255 - 2 - 16 - 4 = 233 bytes for the cut target name.
constexpr size_t kMaxFileNameBytes = 255;
// ".", the cut name, ".", the token and ".tmp".
constexpr size_t kMaxCutNameBytes = kMaxFileNameBytes - 2 - kTokenDigits - kSuffix.size();

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::string CutName(std::string_view targetName) { return CutUtf8(targetName, kMaxCutNameBytes); }

}  // namespace

std::string TemporaryNameFor(std::string_view targetName, std::uint64_t token) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = "." + CutName(targetName) + ".";
    // Highest digit first, zeros included, so the length is fixed: token 0x2a gives fourteen zeros
    // and "2a".
    for (size_t i = 0; i < kTokenDigits; ++i) name += kDigits[(token >> (4 * (kTokenDigits - 1 - i))) & 0xF];
    name += kSuffix;
    return name;
}

bool IsTemporaryNameOf(std::string_view name, std::string_view targetName) {
    const std::string stem = "." + CutName(targetName) + ".";
    // The exact length comes first; it keeps the substr calls below in range and the three parts
    // from overlapping.
    if (name.size() != stem.size() + kTokenDigits + kSuffix.size()) return false;
    if (name.substr(0, stem.size()) != stem || name.substr(name.size() - kSuffix.size()) != kSuffix) return false;
    for (char c : name.substr(stem.size(), kTokenDigits)) {
        if (!IsHexDigit(c)) return false;
    }
    return true;
}

bool MakeTargetFolder(const std::filesystem::path& target) {
    if (target.empty() || !target.has_filename()) return false;
    const std::filesystem::path parent = target.parent_path();
    if (parent.empty()) return false;
    std::error_code error;
    if (std::filesystem::is_directory(parent, error)) return true;
    std::filesystem::create_directories(parent, error);
    return !error && std::filesystem::is_directory(parent, error);
}

}  // namespace zelk
