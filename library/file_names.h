// How preset and folder names become file names and back, and how on-disk
// names become text that is safe to store.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelk {

// The most bytes one file name may have.
inline constexpr size_t kMaxFileNameBytes = 255;
inline constexpr std::string_view kPresetFileExtension = ".json";
// The stem of a preset saved without a name, so that no preset file is hidden.
inline constexpr std::string_view kUnnamedPresetStem = "preset";

// True for the bytes EscapeFileName keeps: ASCII letters and digits, every
// byte of 0x80 and above, and " -_()[]{}.,;!'&+=@#$^~".
bool IsFileNameSafeChar(unsigned char byte);

// Every other byte becomes "%XX" (upper-case hex); a leading "." becomes
// "%2E" so that no preset file is hidden. On Windows a device name (CON,
// NUL...) gets its first byte escaped and trailing dots and spaces are
// escaped too (see file_name_rules.h); Linux names are not changed.
std::string EscapeFileName(std::string_view name);

// True for a non-empty name made only of the bytes EscapeFileName keeps and
// "%", not beginning with ".": one visible path component, never "..".
bool IsEscapedFileName(std::string_view name);

// "%" and two hex digits give their byte; anything else is copied.
std::string UnescapeFileName(std::string_view name);

// The escaped name followed by ".json"; a file name, not a path. An empty
// name is saved as "preset"; an escaped name too long for a file name is cut
// to fit, never inside an escape or a character, so every name gets a
// visible file name that can be written (shorter names are unchanged).
std::string PresetPathForName(std::string_view presetName);

// The longest start of the escaped name of at most maxBytes bytes that ends
// neither inside a "%XX" escape nor inside a UTF-8 character.
std::string CutEscapedName(std::string_view escaped, size_t maxBytes);

// The text with every byte that is not part of a well-formed UTF-8
// character replaced by U+FFFD; Linux file names are arbitrary bytes.
std::string MakeValidUtf8(std::string_view text);

// The last component of the path as UTF-8 text (on Linux its raw bytes).
std::string FileNameText(const std::filesystem::path& path);

// Byte order with ASCII capitals counted as their lower-case letters; a
// prefix sorts first.
bool NameBytesLess(std::string_view a, std::string_view b);

}  // namespace zelk
