/*
 * Rebuilds a plain font file from WOFF data and puts it in memory under a path. DecodeWoff writes
 * the header and an empty table directory first, then appends each table, unpacked if needed, and
 * fills in its directory entry. Failures yield an empty result at both levels, so a partly built
 * font is not handed on.
 */
#include "sdk/vstgui/woff_font.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace VSTGUI {
namespace {

constexpr uint32_t kWoffSignature = 0x774F4646;  // "wOFF"
constexpr size_t kWoffHeaderSize = 44;
constexpr size_t kWoffEntrySize = 20;
constexpr size_t kSfntEntrySize = 16;
constexpr uint32_t kMaxTables = 1024;
// 64 MiB; it bounds what a single directory entry can make the decoder allocate.
constexpr uint32_t kMaxTableSize = 64u << 20;

// Does no bounds check: callers must first make sure that four bytes exist at this position.
uint32_t read32(const std::vector<uint8_t>& d, size_t at) {
    return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}
uint16_t read16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>((d[at] << 8) | d[at + 1]); }
void write32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void write16(std::vector<uint8_t>& d, size_t at, uint16_t v) {
    d[at] = static_cast<uint8_t>(v >> 8);
    d[at + 1] = static_cast<uint8_t>(v);
}

}  // namespace

std::vector<uint8_t> DecodeWoff(const std::vector<uint8_t>& woff) {
    if (woff.size() < kWoffHeaderSize || read32(woff, 0) != kWoffSignature) return {};
    const uint32_t flavor = read32(woff, 4);
    const uint16_t numTables = read16(woff, 12);
    // Proves the whole directory is present before it is read: 10 tables need 44 + 10 * 20 = 244
    // bytes.
    if (numTables == 0 || numTables > kMaxTables || woff.size() < kWoffHeaderSize + numTables * kWoffEntrySize)
        return {};

    // Finds the largest power of two not above numTables, and its exponent. 10 tables give 8 and
    // 3, so the search fields below become 128, 3 and 160 - 128 = 32.
    uint16_t power = 1, log2 = 0;
    while (power * 2 <= numTables) {
        power *= 2;
        ++log2;
    }
    std::vector<uint8_t> out(12 + numTables * kSfntEntrySize, 0);
    write32(out, 0, flavor);
    write16(out, 4, numTables);
    write16(out, 6, static_cast<uint16_t>(power * 16));
    write16(out, 8, log2);
    write16(out, 10, static_cast<uint16_t>(numTables * 16 - power * 16));

    for (uint16_t i = 0; i < numTables; ++i) {
        const size_t e = kWoffHeaderSize + i * kWoffEntrySize;
        const uint32_t tag = read32(woff, e), offset = read32(woff, e + 4), compLength = read32(woff, e + 8);
        const uint32_t origLength = read32(woff, e + 12), checksum = read32(woff, e + 16);
        // The sum is taken in size_t, since two 32-bit values could wrap around and pass the
        // check.
        if (origLength > kMaxTableSize || compLength > origLength || size_t{offset} + compLength > woff.size())
            return {};
        const size_t at = out.size();
        // Tables start on 4-byte boundaries: a length of 13 takes 16 bytes, the last three left
        // zero.
        out.resize(at + ((origLength + 3) & ~3u), 0);
        // Equal lengths mean the table is stored uncompressed and is copied as it is.
        if (compLength < origLength) {
            uLongf length = origLength;
            if (uncompress(out.data() + at, &length, woff.data() + offset, compLength) != Z_OK || length != origLength)
                return {};
        } else {
            std::copy_n(woff.begin() + offset, origLength, out.begin() + static_cast<std::ptrdiff_t>(at));
        }
        const size_t record = 12 + i * kSfntEntrySize;
        write32(out, record, tag);
        write32(out, record + 4, checksum);
        write32(out, record + 8, static_cast<uint32_t>(at));
        // The directory holds the true length, without the padding.
        write32(out, record + 12, origLength);
    }
    return out;
}

std::string UnpackWoffFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    const std::vector<uint8_t> woff((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<uint8_t> font = DecodeWoff(woff);
    if (font.empty()) return {};
    const int fd = memfd_create("zelk-font", MFD_CLOEXEC);
    if (fd < 0) return {};
    size_t written = 0;
    while (written < font.size()) {
        // A write may take fewer bytes than asked, so the loop carries on from where it stopped.
        const ssize_t n = ::write(fd, font.data() + written, font.size() - written);
        if (n <= 0) {
            ::close(fd);
            return {};
        }
        written += static_cast<size_t>(n);
    }
    // The descriptor stays open: the font is read from it whenever text is shaped.
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace VSTGUI
