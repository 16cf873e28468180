// The rules every command that touches files shares: what lies in the
// factory content, how a path's last name reads, how a typed name is
// cleaned, and the message given when there is no user data folder.
#pragma once

#include <filesystem>
#include <string>

namespace zelk::vst3 {

inline constexpr const char* kNoUserDataMessage = "The user data folder could not be found, so nothing was written.";

// True when the path is the folder or lies below it, compared lexically;
// false for an empty folder.
bool IsBelowFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

// True when the path lies in the factory content (samples or presets),
// which nothing writes into or deletes from.
bool IsInFactoryContent(const std::filesystem::path& path);

// The last component of a path as text, also for a path ending in a separator.
std::string LastComponentText(const std::filesystem::path& path);

// A typed preset or folder name: "/", ":" (and a backslash when asked) become "-",
// white space leaves both ends, a leading "." becomes "-".
std::string CleanTypedName(std::string text, bool backslashToo);

}  // namespace zelk::vst3
