#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs them for
# FUZZ_SECONDS each (default 60), each on a temporary copy of its hand-made
# seeds in fuzz/seeds/<target>/ and its grown corpus in fuzz/corpus/<target>/,
# with its dictionaries from fuzz/dict/. Fails when any
# target finds a crash; the crashing inputs are kept in build/fuzz/crashes/.
#
#   scripts/fuzz.sh [target...]         run the named targets (default: all)
#   scripts/fuzz.sh merge [target...]   run, then minimise what the run found
#                                       together with the kept corpus into
#                                       fuzz/corpus/<target>/, to be committed
#
# FUZZ_JOBS caps how many targets run at once (default: all); FUZZ_NICE runs
# them at that niceness (for long runs beside other work).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
BUILD="$ROOT/build/fuzz"

MERGE=0
if [[ "${1:-}" == "merge" ]]; then
  MERGE=1
  shift
fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_BUILD_FUZZ=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target zelk_fuzzers

# fuzzers.txt: one target a line, its name and then its dictionaries.
declare -A DICTS
ALL=()
while read -r name dicts; do
  [[ -z "$name" ]] && continue
  ALL+=("$name")
  DICTS[$name]="$dicts"
done <"$BUILD/fuzz/fuzzers.txt"
if (($# > 0)); then TARGETS=("$@"); else TARGETS=("${ALL[@]}"); fi
if ((${#TARGETS[@]} == 0)); then
  echo "fuzz: no fuzz targets" >&2
  exit 1
fi
for t in "${TARGETS[@]}"; do
  if [[ ! -v "DICTS[$t]" ]]; then
    echo "fuzz: no target $t (targets: ${ALL[*]})" >&2
    exit 1
  fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/zelk-fuzz.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
JOBS=${FUZZ_JOBS:-${#TARGETS[@]}}
NICE=${FUZZ_NICE:-0}

start_target() {
  local t=$1
  mkdir -p "$WORK/$t/corpus" "$WORK/$t/crashes"
  for from in fuzz/seeds fuzz/corpus; do
    if [[ -d "$from/$t" ]]; then cp -R "$from/$t/." "$WORK/$t/corpus/"; fi
  done
  local dict_args=()
  if [[ -n "${DICTS[$t]}" ]]; then
    for d in ${DICTS[$t]}; do cat "fuzz/dict/$d.dict" >>"$WORK/$t/dict"; done
    dict_args=(-dict="$WORK/$t/dict")
  fi
  (
    cd "$WORK/$t"
    exec nice -n "$NICE" "$BUILD/fuzz/$t" -max_total_time="$FUZZ_SECONDS" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$WORK/$t/crashes/" "${dict_args[@]}" corpus >log 2>&1
  ) &
  PIDS[$t]=$!
}

declare -A PIDS
failed=()
finish_target() {
  local t=$1
  if wait "${PIDS[$t]}"; then
    local runs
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
}

# At most JOBS at once; targets finish in the order they started.
running=()
for t in "${TARGETS[@]}"; do
  if ((${#running[@]} >= JOBS)); then
    finish_target "${running[0]}"
    running=("${running[@]:1}")
  fi
  start_target "$t"
  running+=("$t")
done
for t in "${running[@]}"; do finish_target "$t"; done

if ((${#failed[@]})); then
  echo "fuzz: failures in ${failed[*]}" >&2
  exit 1
fi

# Minimising keeps the inputs that reach new coverage, the kept ones first.
if ((MERGE)); then
  for t in "${TARGETS[@]}"; do
    kept="fuzz/corpus/$t"
    mkdir -p "$kept" "$WORK/$t/merged"
    "$BUILD/fuzz/$t" -merge=1 -timeout=20 -rss_limit_mb=2048 "$WORK/$t/merged" "$kept" "$WORK/$t/corpus" \
      >"$WORK/$t/merge.log" 2>&1 || { echo "fuzz: merging $t failed" >&2; tail -n 20 "$WORK/$t/merge.log" >&2; exit 1; }
    before=$(find "$kept" -type f | wc -l)
    find "$kept" -type f -delete
    cp "$WORK/$t/merged/." "$kept/" -R
    echo "fuzz: $t corpus $before -> $(find "$kept" -type f | wc -l) files"
  done
fi
