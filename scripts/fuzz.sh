#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs every one
# of them in parallel for FUZZ_SECONDS (default 60), each on a temporary
# copy of its seed corpus in fuzz/corpus/<target>/. Fails when any target
# finds a crash; the crashing inputs are kept in build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
BUILD="$ROOT/build/fuzz"

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_BUILD_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target zelk_fuzzers

mapfile -t TARGETS < <(grep -v '^$' "$BUILD/fuzz/fuzzers.txt")
if ((${#TARGETS[@]} == 0)); then
  echo "fuzz: no fuzz targets" >&2
  exit 1
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zelk-fuzz.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

declare -A PIDS
for t in "${TARGETS[@]}"; do
  mkdir -p "$WORK/$t/corpus" "$WORK/$t/crashes"
  if [[ -d "fuzz/corpus/$t" ]]; then cp -R "fuzz/corpus/$t/." "$WORK/$t/corpus/"; fi
  (
    cd "$WORK/$t"
    exec "$BUILD/fuzz/$t" -max_total_time="$FUZZ_SECONDS" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$WORK/$t/crashes/" corpus >log 2>&1
  ) &
  PIDS[$t]=$!
done

failed=()
for t in "${TARGETS[@]}"; do
  if wait "${PIDS[$t]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$WORK/$t/log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t ok ($runs runs in ${FUZZ_SECONDS}s)"
  else
    failed+=("$t")
    echo "fuzz: $t FAILED" >&2
    tail -n 60 "$WORK/$t/log" >&2
    mkdir -p "$BUILD/crashes/$t"
    cp -R "$WORK/$t/crashes/." "$BUILD/crashes/$t/" 2>/dev/null || true
    echo "fuzz: crashing inputs kept in $BUILD/crashes/$t" >&2
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: failures in ${failed[*]}" >&2
  exit 1
fi
