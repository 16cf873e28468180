#!/usr/bin/env bash
# Cross-builds the Windows x64 module and its tests with mingw-w64 and runs
# the tests under wine in a fresh wine prefix below the build folder. The
# editor window is not built for Windows, so neither are its tests.
set -euo pipefail
cd "$(dirname "$0")/.."

JOBS=${JOBS:-$(nproc)}
BUILD=${WINDOWS_BUILD_DIR:-build/win}
start=$(date +%s)

# Debug, as the Linux suite runs unoptimised enough to catch what the
# optimiser would hide (it builds faster too); the README says how to make
# the Release module.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null

# A prefix of its own each run: nothing of an earlier run or of the user's
# wine set-up is seen, and the module's roaming folder starts empty.
export WINEPREFIX="$PWD/$BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts
rm -rf "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true' EXIT  # no wine process outlives the checks
wineboot --init >/dev/null 2>&1
wineserver -w

cmake --build "$BUILD" -j "$JOBS"

# The DLL exports the five entry points and nothing else.
MODULE="$BUILD/Zelk Sample.vst3/Contents/x86_64-win/Zelk Sample.vst3"
exports=$(x86_64-w64-mingw32-objdump -p "$MODULE" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' \
  | awk '/\[/ && NR > 1 {print $NF}' | sort | tr '\n' ' ')
if [[ "$exports" != "ExitDll GetPluginFactory InitDll ModuleEntry ModuleExit " ]]; then
  echo "windows checks: the module exports: $exports" >&2
  exit 1
fi

# Each test program runs once under wine; the soak is shorter than on Linux.
ZELK_SOAK_SECONDS="${ZELK_SOAK_SECONDS:-20}" \
  ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --no-tests=error

# What ran under wine, and every skip with its reason.
LOG="$BUILD/Testing/Temporary/LastTest.log"
ran=$(grep -E '^\[==========\] [0-9]+ tests? from' "$LOG" | awk '{s += $2} END {print s + 0}')
skipped=$(grep -E '^\[  SKIPPED \] [0-9]+' "$LOG" | awk '{s += $4} END {print s + 0}')
echo "windows checks: $ran tests ran under wine, $skipped skipped:"
grep -A1 ': Skipped$' "$LOG" | grep -v -e ': Skipped$' -e '^--$' | sort | uniq -c || true
echo "windows checks: $(( $(date +%s) - start )) s"
