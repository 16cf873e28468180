// Random identifiers: sample ids and sequencer track ids. UI thread only;
// each kind draws from its own process-wide engine.
#pragma once

#include <string>

namespace zelk {

inline constexpr size_t kIdentifierLength = 36;

// Groups of 8-4-4-4-12 uppercase hexadecimal digits.
std::string MakeRandomId();

// "XXXXXXXX-XXXX-4XXX-YXXX-XXXXXXXXXXXX", Y one of 8, 9, A, B; uppercase.
std::string MakeUuidV4();

}  // namespace zelk
