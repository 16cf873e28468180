# Build types: Release (the shipped module), Debug, Asan (tests under
# AddressSanitizer and UndefinedBehaviorSanitizer). ZELK_TSAN builds with
# ThreadSanitizer instead, for the cross-thread stress tests.
set(CMAKE_CONFIGURATION_TYPES "Release;Debug;Asan" CACHE STRING "" FORCE)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

option(ZELK_TSAN "Build with ThreadSanitizer" OFF)

set(_asan_flags "-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined")
set(CMAKE_CXX_FLAGS_ASAN "${_asan_flags}" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_ASAN "${_asan_flags}" CACHE STRING "" FORCE)
set(CMAKE_EXE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_SHARED_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)
set(CMAKE_MODULE_LINKER_FLAGS_ASAN "-fsanitize=address,undefined" CACHE STRING "" FORCE)

if(ZELK_TSAN)
  add_compile_options(-fsanitize=thread -g -O1)
  add_link_options(-fsanitize=thread)
endif()

# Warnings for our own code; the SDK is compiled without them.
add_library(zelk_warnings INTERFACE)
target_compile_options(zelk_warnings INTERFACE -Wall -Wextra)
# GCC 12 reports std::string concatenations as overlapping copies at -O2
# (a false positive of its own headers), so the Release build would warn.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zelk_warnings INTERFACE -Wno-restrict)
  # Its mingw-w64 build adds two more of the kind, on an optional string
  # returned and on a vector insert; the Linux build keeps both warnings.
  if(WIN32)
    target_compile_options(zelk_warnings INTERFACE -Wno-maybe-uninitialized -Wno-stringop-overflow)
  endif()
endif()
