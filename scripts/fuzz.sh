#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, own build folder) and runs every target for the given
# number of seconds (default 60), all at once; prints executions, coverage and findings.
# Usage: scripts/fuzz.sh [seconds-per-target]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="${QVX_FUZZ_BUILD_DIR:-$here/build-fuzz}"
cxx="${QVX_FUZZ_CXX:-clang++-14}"
bash "$here/scripts/install-deps.sh" fuzz
mkdir -p "$build"

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQVX_FUZZ=ON -DQVX_WERROR=OFF -DBUILD_TESTING=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_all -j"$(nproc)" >"$build/build.log" 2>&1 ||
  { tail -50 "$build/build.log"; exit 1; }

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/tests/lsan.supp:print_suppressions=0}"

targets=()
for bin in "$build"/fuzz-bin/fuzz_*; do
  [ -f "$bin" ] && [ -x "$bin" ] && targets+=("$(basename "$bin")")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets built"; exit 1; }

# Seeds: every fixture of the test suite, and the target's own seeds and kept findings.
pids=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  rm -f "$findings"/*
  seeds=("$here/tests/data")
  [ -d "$here/fuzz/seeds/$t" ] && seeds+=("$here/fuzz/seeds/$t")
  "$build/fuzz-bin/$t" -max_total_time="$seconds" -timeout=10 -max_len=65536 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$build/$t.log" 2>&1 &
  pids+=($!)
done

status=0
printf '\n%-22s %8s %12s %8s %8s %9s  %s\n' target seconds executions cov features corpus findings
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  rc=0
  wait "${pids[$i]}" || rc=$?
  log="$build/$t.log"
  execs="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)"
  last="$(grep -E '(DONE|pulse|NEW|REDUCE|INITED).* cov: ' "$log" | tail -1 || true)"
  cov="$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")"
  ft="$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")"
  corp="$(find "$build/corpus/$t" -type f | wc -l)"
  found="$(find "$build/findings/$t" -type f | wc -l)"
  [ "$rc" -ne 0 ] && [ "$found" -eq 0 ] && found=1
  printf '%-22s %8s %12s %8s %8s %9s  %s\n' "$t" "$seconds" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corp" "$found"
  if [ "$found" -ne 0 ]; then
    status=1
    echo "---- $t: finding (log $log)"
    grep -E 'property broken|\*\*\*|ERROR: |SUMMARY|runtime error|Test unit written' "$log" | head -20
    ls "$build/findings/$t"
  fi
done
if [ "$status" -eq 0 ]; then
  echo "fuzz: ${#targets[@]} targets, 0 findings"
else
  echo "fuzz: findings above; reproduce with <build>/fuzz-bin/<target> <file>"
fi
exit "$status"
