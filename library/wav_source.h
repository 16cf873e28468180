// Random access to the bytes of a WAV file, held in memory or read from an
// open file, so that one chunk walk and one frame reader serve both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/regular_file.h"

namespace zelk {

class WavSource {
public:
    virtual ~WavSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Exactly count bytes at offset; false when they are not all there or
    // cannot be read.
    virtual bool Read(std::uint64_t offset, std::uint8_t* out, std::size_t count) = 0;
};

class MemoryWavSource final : public WavSource {
public:
    MemoryWavSource(const std::uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(bytes ? length : 0) {}
    std::uint64_t Size() const override { return length_; }
    bool Read(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;

private:
    const std::uint8_t* bytes_;
    std::size_t length_;
};

// Small reads (chunk headers) come from one cached block, so a file of
// many tiny chunks costs few reads; large ones go straight to the file.
class FileWavSource final : public WavSource {
public:
    explicit FileWavSource(const RegularFile& file) : file_(file) {}
    std::uint64_t Size() const override { return file_.size(); }
    bool Read(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;

private:
    const RegularFile& file_;
    std::vector<std::uint8_t> block_;
    std::uint64_t blockOffset_ = 0;
};

}  // namespace zelk
