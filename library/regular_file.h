// Reading files the user points at. Only regular files are read (links to
// them are followed): the open itself never waits, so a named pipe or a
// device is refused instead of blocking the editor or feeding it forever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace zelk {

enum class FileOpenStatus { kOpen, kUnreadable, kNotRegularFile };

// An open regular file, read at any offset; its size is the one it had when
// it was opened. Closes with the object.
class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    FileOpenStatus status() const { return status_; }
    bool is_open() const { return status_ == FileOpenStatus::kOpen; }
    std::uint64_t size() const { return size_; }

    // Up to count bytes from offset: the number read, 0 at the end of the
    // file, -1 on an error.
    std::int64_t ReadSome(std::uint64_t offset, void* out, std::size_t count) const;
    // Exactly count bytes from offset; false on a read error or when the
    // file ends first.
    bool ReadAt(std::uint64_t offset, void* out, std::size_t count) const;

private:
    std::intptr_t handle_ = -1;  // a file descriptor, or a Windows HANDLE
    FileOpenStatus status_ = FileOpenStatus::kUnreadable;
    std::uint64_t size_ = 0;
};

enum class FileReadStatus { kRead, kUnreadable, kNotRegularFile, kTooLarge };

// The whole content of a regular file of at most maxBytes; the text changes
// only on kRead. A file that grows past maxBytes while it is read is too large.
FileReadStatus ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& out);

}  // namespace zelk
