/*
 * Builds two whole-result reads on top of ReadSome, which may deliver less than asked: an exact
 * byte range, and a file's entire content under a size limit. Both loops move the offset on by
 * what each call delivered. ReadRegularFile collects into a local string and hands it over last,
 * so its early returns leave the caller's string untouched.
 */
#include "library/regular_file.h"

namespace zelk {
namespace {

constexpr std::size_t kReadChunkBytes = 65536;

}  // namespace

bool RegularFile::ReadAt(std::uint64_t offset, void* out, std::size_t count) const {
    auto* target = static_cast<unsigned char*>(out);
    while (count > 0) {
        const std::int64_t n = ReadSome(offset, target, count);
        // Zero means the file ended with bytes still owed, so it fails like -1; out may then be
        // partly filled.
        if (n <= 0) return false;
        target += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

FileReadStatus ReadRegularFile(const std::filesystem::path& path, std::uint64_t maxBytes, std::string& out) {
    const RegularFile file(path);
    if (file.status() == FileOpenStatus::kNotRegularFile) return FileReadStatus::kNotRegularFile;
    if (!file.is_open()) return FileReadStatus::kUnreadable;
    if (file.size() > maxBytes) return FileReadStatus::kTooLarge;
    std::string content;
    content.reserve(static_cast<std::size_t>(file.size()));
    char buffer[kReadChunkBytes];
    // To the end, which may lie past the size seen at opening, but never
    // more than one byte past the limit.
    for (;;) {
        const std::uint64_t room = maxBytes - content.size();
        // The extra byte exposes an oversize file: with maxBytes 10 and 10 bytes held, room is 0
        // and one byte is asked for. Receiving it makes 11 and kTooLarge; receiving none means the
        // end.
        const std::size_t want = room < sizeof buffer ? static_cast<std::size_t>(room) + 1 : sizeof buffer;
        const std::int64_t n = file.ReadSome(content.size(), buffer, want);
        if (n < 0) return FileReadStatus::kUnreadable;
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > maxBytes) return FileReadStatus::kTooLarge;
    }
    out = std::move(content);
    return FileReadStatus::kRead;
}

}  // namespace zelk
