/*
 * Turns bytes into base64 text and back, with both directions derived from one alphabet string so
 * that they cannot disagree. Encoding cuts three bytes into four six-bit indexes; decoding looks
 * each character up in a table built at compile time and collects the bits until a byte is full.
 */
#include "document/base64.h"

#include <array>

namespace zelk {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSkipped = -2;
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    // Zero is the digit value of 'A', so the unused entries need an explicit mark.
    for (auto& entry : table) entry = kInvalid;
    for (size_t i = 0; i < kAlphabet.size(); ++i) {
        // Plain char may be signed, and a negative index would fall outside the table.
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    for (char c : {'\r', '\n', ' ', '='}) table[static_cast<unsigned char>(c)] = kSkipped;
    return table;
}

constexpr std::array<int8_t, 256> kDecodeTable = MakeDecodeTable();

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += kAlphabet[(group >> 6) & 0x3F];
        text += kAlphabet[group & 0x3F];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One leftover byte gives two digits and two pads, 0x4D becoming "TQ=="; two give three
        // digits and one pad.
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= uint32_t{bytes[i + 1]} << 8;
        text += kAlphabet[(group >> 18) & 0x3F];
        text += kAlphabet[(group >> 12) & 0x3F];
        text += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    uint32_t accumulator = 0;
    int bits = 0;
    for (char c : text) {
        const int8_t value = kDecodeTable[static_cast<unsigned char>(c)];
        if (value == kSkipped) continue;
        if (value == kInvalid) return std::nullopt;
        accumulator = ((accumulator << 6) | static_cast<uint32_t>(value)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // The cast drops bits of bytes already written. For "TQ==", 'Q' brings the count to
            // 12, 0x4D is written and four bits stay unused.
            bytes.push_back(static_cast<uint8_t>(accumulator >> bits));
        }
    }
    return bytes;
}

}  // namespace zelk
