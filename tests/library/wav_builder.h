// Builds WAV file images of any layout, chunk by chunk, for decoder tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zelk::test {

// Appends chunks in the order of the calls and validates nothing, so tests can repeat, omit or
// misplace them. Format and Chunk return the builder for chaining, and Bytes ends the chain.
class WavBuilder {
public:
    WavBuilder() {
        Append("RIFF");
        // Holds the place of the RIFF size, which is known only once all chunks are in; Bytes
        // fills it in.
        PutU32(0);
        Append("WAVE");
    }

    // A "fmt " chunk of 16 bytes, or of 40 for the extensible form.
    WavBuilder& Format(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits,
                       std::optional<uint16_t> subFormat = std::nullopt) {
        std::vector<uint8_t> body;
        // With a sub-format the chunk carries the extensible marker here and code is ignored; the
        // real code follows further down.
        Put16(body, subFormat ? 0xFFFE : code);
        Put16(body, channels);
        Put32(body, rate);
        // Bits are divided down to whole bytes, so 12 bits count as one byte per sample in this
        // field and in the frame size.
        Put32(body, rate * channels * (bits / 8u));
        Put16(body, static_cast<uint16_t>(channels * (bits / 8u)));
        Put16(body, bits);
        if (subFormat) {
            // The size of the extension that follows: 2 + 4 + 2 + 14 = 22 bytes. With the 16
            // before it and this field itself, the body is 40 bytes.
            Put16(body, 22);
            Put16(body, bits);
            Put32(body, 0);
            Put16(body, *subFormat);
            const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            body.insert(body.end(), guidTail, guidTail + 14);
        }
        return Chunk("fmt ", body);
    }

    // The declared size may differ from the body, as in broken files.
    WavBuilder& Chunk(const char* id, const std::vector<uint8_t>& body,
                      std::optional<uint32_t> declared = std::nullopt) {
        Append(id);
        PutU32(declared.value_or(static_cast<uint32_t>(body.size())));
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        // A declared size switches padding off, so an odd body is then followed directly by the
        // next chunk.
        if (body.size() % 2 == 1 && !declared) bytes_.push_back(0);  // pad byte
        return *this;
    }

    // Works on a copy, so the builder can take more chunks afterwards. The RIFF size leaves out
    // the 8 bytes of the id and the size field themselves.
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out = bytes_;
        const uint32_t riffSize = static_cast<uint32_t>(out.size() - 8);
        std::memcpy(out.data() + 4, &riffSize, 4);
        return out;
    }

    static void Put16(std::vector<uint8_t>& v, uint16_t x) {
        v.push_back(static_cast<uint8_t>(x));
        v.push_back(static_cast<uint8_t>(x >> 8));
    }
    static void Put32(std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    }
    // Writes the low 24 bits, lowest byte first, and drops the top byte.
    static void Put24(std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 3; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
    }

private:
    // Copies exactly four characters without a terminator, so shorter ids need their trailing
    // space, as in "fmt ".
    void Append(const char* four) { bytes_.insert(bytes_.end(), four, four + 4); }
    void PutU32(uint32_t x) { Put32(bytes_, x); }

    std::vector<uint8_t> bytes_;
};

// Interleaved 16-bit values as data chunk bytes.
inline std::vector<uint8_t> Pcm16Bytes(const std::vector<int16_t>& values) {
    std::vector<uint8_t> out;
    // The cast keeps the two's complement bits, so -1 is stored as FF FF.
    for (int16_t v : values) WavBuilder::Put16(out, static_cast<uint16_t>(v));
    return out;
}

}  // namespace zelk::test
