// The C11 <stdatomic.h> names the SDK's reference counting uses, in C++.
#pragma once
#include <atomic>
#include <cstdint>

using atomic_int_least32_t = std::atomic<std::int_least32_t>;
using std::atomic_fetch_add;
