// The temporary files WriteFileAtomically writes through: a name of its own
// for every call, in the target's folder, and the sweep of those that a
// killed or crashed writer left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zelk {

// A temporary left this long untouched belongs to no running writer.
inline constexpr std::int64_t kStaleTemporarySeconds = 60;

// ".<target name>.<16 hex digits>.tmp", hidden from every listing; the
// target name is cut on a character boundary so that the whole stays a
// valid file name when the target's is.
std::string TemporaryNameFor(std::string_view targetName, std::uint64_t token);

// True for a name TemporaryNameFor gives for this target with any token.
bool IsTemporaryNameOf(std::string_view name, std::string_view targetName);

// A random token for a temporary name; unique enough that two writers of
// one target, in any processes, practically never meet (and O_EXCL makes
// the one that does try again).
std::uint64_t NewTemporaryToken();

// The folder a target is written into exists (made if need be); false for a
// bare file name, which has no folder to write into.
bool MakeTargetFolder(const std::filesystem::path& target);

// Removes, from the open folder, the regular files named as temporaries of
// this target whose last change is at least kStaleTemporarySeconds old.
// Linux: the folder as an open descriptor; Windows: by its path.
void RemoveStaleTemporaries(int folderFd, std::string_view targetName);
void RemoveStaleTemporaries(const std::filesystem::path& folder, std::string_view targetName);

}  // namespace zelk
