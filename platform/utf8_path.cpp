/*
 * Converts through std::u8string, which std::filesystem takes as UTF-8 on every platform. A
 * conversion that throws becomes an empty result, so callers test for empty instead of catching.
 */
#include "platform/utf8_path.h"

namespace zelk {
namespace {

// char8_t and char strings do not convert implicitly; the bytes are copied unchanged.
std::string Narrow(const std::u8string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

std::filesystem::path PathFromUtf8(std::string_view text) {
    try {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    } catch (const std::exception&) {
        return {};
    }
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    try {
        return Narrow(path.u8string());
    } catch (const std::exception&) {
        return {};
    }
}

std::string GenericUtf8FromPath(const std::filesystem::path& path) {
    try {
        return Narrow(path.generic_u8string());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace zelk
