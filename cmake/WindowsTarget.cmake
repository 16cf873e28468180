# What the Windows cross-build takes from the build machine: nlohmann's
# headers (alone, so no other header of the build machine is seen) and
# GoogleTest compiled from Debian's sources with the cross toolchain.
set(_json_include "${CMAKE_BINARY_DIR}/host-headers")
if(NOT EXISTS "/usr/include/nlohmann/json.hpp")
  message(FATAL_ERROR "nlohmann's headers not found in /usr/include: run scripts/setup.sh")
endif()
file(MAKE_DIRECTORY "${_json_include}")
file(CREATE_LINK "/usr/include/nlohmann" "${_json_include}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_json_include}")

set(ZELK_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources for the cross-build")
function(zelk_add_googletest)
  if(NOT EXISTS "${ZELK_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found at ${ZELK_GOOGLETEST_SOURCE}: run scripts/setup.sh")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory("${ZELK_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
endfunction()
