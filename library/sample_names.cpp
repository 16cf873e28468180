/*
 * Recognises WAV files by extension and turns a path or plain name into a short label, working on
 * the text alone without touching the disk.
 */
#include "library/sample_names.h"

#include <algorithm>
#include <cctype>

#include "document/text_utils.h"
#include "library/file_names.h"
#include "platform/utf8_path.h"

namespace zelk {

bool IsWavFileName(const std::filesystem::path& path) {
    std::string extension = Utf8FromPath(path.extension());
    // The detour through unsigned char matters, as tolower is undefined for negative char values,
    // which UTF-8 bytes can be.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".wav" || extension == ".wave";
}

std::string SampleDisplayName(std::string_view pathOrName) {
    std::string name(pathOrName);
    std::replace(name.begin(), name.end(), '\\', '/');
    TrimWhitespace(name);
    if (name.empty()) return name;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    // A dot in first place is kept: ".wav" stays ".wav", while "C:\kits\Kick.01.wav" becomes
    // "Kick.01".
    if (dot != std::string::npos && dot != 0) name.erase(dot);
    TrimWhitespace(name);
    return CutUtf8(MakeValidUtf8(name), kMaxSampleDisplayNameBytes);
}

}  // namespace zelk
