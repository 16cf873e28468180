#!/usr/bin/env bash
# Builds everything and runs every test: a short run of each fuzz target,
# the cross-thread stress tests under ThreadSanitizer, the unit tests and
# the headless-host tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# the Release bundle in real hosts (scripts/host_checks.sh), then the
# Windows module and its tests under wine (scripts/windows_checks.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Every C++ file follows .clang-format.
bash scripts/format_check.sh

# Fuzz targets, in parallel, FUZZ_SECONDS each (0 skips them).
if [[ "${FUZZ_SECONDS:-60}" != "0" ]]; then
  FUZZ_SECONDS="${FUZZ_SECONDS:-60}" bash scripts/fuzz.sh
fi

# Cross-thread tests under ThreadSanitizer.
TSAN_TARGETS=(zelk_engine_rings_stress_test zelk_sequencer_tests zelk_hooks_threads_test zelk_state_threads_test)
TSAN_TESTS='RingStressTest|MailboxStressTest|SequencerThreads|HooksThreads|StateThreads'
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_TSAN=ON -DZELK_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$JOBS" --target "${TSAN_TARGETS[@]}"
TSAN_OPTIONS="halt_on_error=1" ctest --test-dir build/tsan -R "$TSAN_TESTS" --output-on-failure -j "$JOBS" \
  --no-tests=error

# Everything else under ASan + UBSan.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Asan >/dev/null
cmake --build build/asan -j "$JOBS"
ctest --test-dir build/asan --output-on-failure -j "$JOBS"

# The validator and the JUCE-based host on the Release bundle; their
# summary closes the run.
JOBS="$JOBS" bash scripts/host_checks.sh

# The Windows x64 module, cross-built, and its tests under wine.
JOBS="$JOBS" bash scripts/windows_checks.sh
