#include "document/identifiers.h"

#include <random>
#include <string_view>

namespace zelk {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kRandomIdTemplate = "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX";
constexpr std::string_view kUuidV4Template = "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX";

// Seeded once from the system's random device; function-local statics are
// created safely even when two threads race into the first call.
std::mt19937_64& RandomIdEngine() {
    static std::mt19937_64 engine(std::random_device{}());
    return engine;
}

std::mt19937_64& UuidEngine() {
    static std::mt19937_64 engine(std::random_device{}());
    return engine;
}

}  // namespace

std::string MakeRandomId() {
    std::string id(kRandomIdTemplate);
    for (char& c : id) {
        if (c == 'X') c = kHexDigits[RandomIdEngine()() & 0xF];
    }
    return id;
}

std::string MakeUuidV4() {
    std::string id(kUuidV4Template);
    for (char& c : id) {
        if (c != 'X' && c != 'Y') continue;
        const auto draw = static_cast<size_t>(UuidEngine()() >> 60);  // uniform 0..15
        c = c == 'X' ? kHexDigits[draw] : kHexDigits[8 + (draw & 0x3)];
    }
    return id;
}

}  // namespace zelk
