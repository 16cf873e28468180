// UTF-8 text as the toolkit passes it around.
#pragma once

#include <string>

namespace VSTGUI {

using UTF8StringPtr = const char*;

class UTF8String {
public:
    UTF8String() = default;
    // A null pointer becomes the empty string, which lets a label be built without a text.
    UTF8String(const char* s) : str(s ? s : "") {}
    UTF8String(std::string s) : str(std::move(s)) {}

    const std::string& getString() const { return str; }
    const char* data() const { return str.c_str(); }
    const char* get() const { return str.c_str(); }
    // Counts bytes, not characters: a lone "é" has length 2. Caret offsets in CTextEdit use the
    // same measure.
    size_t length() const { return str.size(); }
    bool empty() const { return str.empty(); }
    operator const std::string&() const { return str; }
    // The pointer belongs to str and dies with this object or its next change.
    operator const char*() const { return str.c_str(); }

    bool operator==(const UTF8String& o) const { return str == o.str; }
    bool operator!=(const UTF8String& o) const { return str != o.str; }
    // Null compares equal to an empty text, matching the constructor.
    bool operator==(const char* o) const { return str == (o ? o : ""); }
    bool operator!=(const char* o) const { return !(*this == o); }
    bool operator==(const std::string& o) const { return str == o; }

private:
    std::string str;
};

}  // namespace VSTGUI
