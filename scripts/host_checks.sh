#!/usr/bin/env bash
# The plug-in in real hosts, on a Release bundle (an ASan module cannot be
# loaded by uninstrumented hosts): the VST 3 SDK's validator, normal and
# extensive, the voice-path equality test built in that Release tree, then
# the JUCE-based command-line host (built once under
# build/vst3host, rebuilt only when its sources change). Every check runs;
# the results are kept in build/host-checks and the script fails when any
# check failed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SHARED="$ROOT/../shared"
JOBS=${JOBS:-$(nproc)}
VALIDATOR="$SHARED/tools/vst3-validator/validator"
HOST_SOURCES="$SHARED/tools/vst3host"
BUNDLE="$ROOT/build/release/Zelk Sample.vst3"
HOST="$ROOT/build/vst3host/vst3host"
STATE_TOOL="$ROOT/build/asan/tests/host_checks/zelk_sounding_state"
OUT="$ROOT/build/host-checks"

for needed in "$VALIDATOR" "$HOST_SOURCES/CMakeLists.txt"; do
  [[ -e "$needed" ]] || { echo "host checks: $needed is missing" >&2; exit 1; }
done

# Tests are configured too, but only the bundle and the voice-path equality
# test are built: the lanes must give the voice's own samples in an
# optimised build as well as under the sanitizers.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELK_MODULE_ONLY=OFF >/dev/null
cmake --build build/release -j "$JOBS" --target zelk_bundle zelk_voice_paths_tests
cmake -S "$HOST_SOURCES" -B build/vst3host -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/vst3host -j "$JOBS"
# The state the hosts restore is written by our own code.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Asan >/dev/null
cmake --build build/asan -j "$JOBS" --target zelk_sounding_state

rm -rf "$OUT"
mkdir -p "$OUT"
"$STATE_TOOL" "$OUT/sounding.state"

passed=0
failed=()
record() {  # record NAME OK DETAIL
  if [[ "$2" == yes ]]; then
    passed=$((passed + 1))
    echo "ok   $1"
  else
    failed+=("$1")
    echo "FAIL $1: $3"
  fi
}

# validator NAME [OPTIONS]: no test may fail, and the summary must say so.
validator() {
  local name=$1 ok=yes rc=0
  shift
  "$VALIDATOR" "$@" "$BUNDLE" >"$OUT/$name.txt" 2>&1 || rc=$?
  local summary
  summary=$(grep -E '^Result: [0-9]+ tests passed, [0-9]+ tests failed' "$OUT/$name.txt" | tail -n 1 || true)
  if ((rc != 0)) || grep -q '\[Failed\]' "$OUT/$name.txt" || ! [[ "$summary" =~ ', 0 tests failed' ]]; then ok=no; fi
  record "$name" "$ok" "rc=$rc, ${summary:-no summary} (see $OUT/$name.txt)"
}

# host NAME JQ_CONDITION COMMAND [ARGS...]: exit code 0, no JUCE assertion,
# and the condition holds on the JSON report.
host() {
  local name=$1 condition=$2 command=$3 ok=yes rc=0
  shift 3
  "$HOST" "$command" "$BUNDLE" --compact --timeout 60 "$@" >"$OUT/$name.json" 2>"$OUT/$name.stderr" || rc=$?
  if ((rc != 0)) || ! jq -e ".ok == true and .juceAssertions.count == 0 and ($condition)" "$OUT/$name.json" >/dev/null 2>&1; then
    ok=no
  fi
  record "$name" "$ok" "rc=$rc, or not ($condition) in $OUT/$name.json"
}

validator validator
validator validator-extensive -e

voice_paths_rc=0
"$ROOT/build/release/tests/sampler/zelk_voice_paths_tests" >"$OUT/voice-paths-release.txt" 2>&1 || voice_paths_rc=$?
record voice-paths-release "$( ((voice_paths_rc == 0)) && echo yes || echo no)" \
  "rc=$voice_paths_rc (see $OUT/voice-paths-release.txt)"

SOUNDING=(--state "$OUT/sounding.state" --state-format component)
# Slot i answers channel i + 1 at key 60 + i: one note each, all at the
# very first sample after the restore.
FIRST_SAMPLE_NOTES="0:60:100:0.5:1,0:61:100:0.5:2,0:62:100:0.5:3,0:63:100:0.5:4,0:64:100:0.5:5,0:65:100:0.5:6"
# Host edits of slot parameters, to be kept by the saved state.
SET="Slot 1 LEVEL=0.4,Slot 3 PAN=0.25,Slot 6 COARSE=0.75"
SOUNDS='[.channels[] | select(.main)] as $main | ($main | length) > 0 and all($main[]; .peak > 0 and .nan == 0 and .inf == 0)'

host info '(.classes | length) > 0 and .parameters.count > 0' info
host render '[.channels[] | .nan + .inf] | add == 0' render \
  --notes "0:60:100:1,0.5:64:100:1,1:67:100:1" --seconds 3 --out "$OUT/render.wav"
host render-restored-first-sample "$SOUNDS" render "${SOUNDING[@]}" \
  --notes "$FIRST_SAMPLE_NOTES" --seconds 1 --out "$OUT/restored.wav"
host roundtrip-restored '.equal and .secondRoundEqual and .inputEqualsFirstGet and .parametersDiffering == 0' \
  roundtrip "${SOUNDING[@]}"
host roundtrip-set '.parametersDiffering == 0' roundtrip --set "$SET"
host roundtrip-restored-set '.parametersDiffering == 0' roundtrip "${SOUNDING[@]}" --set "$SET"
host params-persisted '.allMatch and .allPersisted' params --set "$SET"
host stress '.problemCount == 0 and .stateMismatches == 0' stress --instances 4 --seconds 5
host stress-threads '.problemCount == 0 and .stateMismatches == 0' stress \
  --instances 4 --seconds 3 --threads --state-prob 0.05

# editor_check NAME CONDITION [ARGS...]: the editor opened in JUCE's window
# on a virtual display, captured and closed: exit code 0, the condition on
# the report, and no X error but the BadAtom ones JUCE itself causes with
# no window manager (properties named by atom 0, resource 0x0).
editor_check() {
  local name=$1 condition=$2 ok=yes rc=0
  shift 2
  xvfb-run -a -s "-screen 0 1920x1080x24" "$HOST" editor "$BUNDLE" --compact --timeout 60 --seconds 2 \
    --screenshot "$OUT/$name.png" "$@" >"$OUT/$name.json" 2>"$OUT/$name.stderr" || rc=$?
  if ((rc != 0)) || ! jq -e ".ok == true and .hasEditor and .juceAssertions.count == 0 and ($condition)" \
    "$OUT/$name.json" >/dev/null 2>&1; then
    ok=no
  fi
  if grep 'X error' "$OUT/$name.stderr" | grep -qv 'BadAtom .*, resource 0x0$'; then ok=no; fi
  record "$name" "$ok" "rc=$rc, an X error of the plug-in, or not ($condition) in $OUT/$name.json"
}

# A new instance shows the sampler alone at zoom 1.1: 1024 x 335 base pixels.
EDITOR_PICTURE='.editorWidth == 1126 and .editorHeight == 368 and .x11Capture.width == 1126
  and .x11Capture.height == 368 and (.x11Capture.stats.blank | not) and .x11Capture.stats.uniqueColours > 100'
editor_check editor "$EDITOR_PICTURE"
editor_check editor-restored "$EDITOR_PICTURE" "${SOUNDING[@]}"

echo "host checks: $passed passed, ${#failed[@]} failed${failed:+ (${failed[*]})}"
((${#failed[@]} == 0))
