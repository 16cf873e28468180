// One row of the preset or the sample browser.
#pragma once

#include <string>

namespace zelk::vst3 {

struct BrowserRow {
    std::string name;
    std::string detail;  // the size text, or empty
    bool isFolder = false;
    bool deletable = false;

    bool operator==(const BrowserRow&) const = default;
};

}  // namespace zelk::vst3
