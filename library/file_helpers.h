// Whole-file reads and the one way every file is written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zelk {

// Replaces the target with exactly these bytes through a temporary file of
// this call's own in the same folder and one rename, then syncs the folder;
// missing parent folders are created. Any number of writers, in any
// processes, may write one target at once: each save that returns true
// landed whole. On any failure the old target is left as it was and false
// is returned; the one exception is a folder that cannot be synced after the
// move, where the new bytes are in place but may not survive a crash, which
// is reported as false too. Temporaries of the target left by a killed writer are
// removed once they are a minute old. On Windows the move is written through
// instead of a folder sync, and a target that differs from an existing file
// only in letter case takes the name as asked.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole content, byte for byte; false and the text unchanged when the
// file cannot be read.
bool ReadFileToString(const std::filesystem::path& path, std::string& out);

}  // namespace zelk
