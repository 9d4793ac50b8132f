#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, own build folder) and runs every target for the given
# number of seconds (default 60), all at once; prints executions, coverage and findings.
# Usage: scripts/fuzz.sh [seconds-per-target]
#   QVX_FUZZ_WORKERS=N   processes per target sharing one corpus (default 1)
#   QVX_FUZZ_TARGETS="fuzz_config fuzz_catalogue"   run only these targets
#   QVX_FUZZ_KEEP=1      afterwards, minimise each target's corpus into fuzz/corpus/<target>/
#   QVX_FUZZ_MAX_LEN=N   longest input in bytes (default 16384)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
workers="${QVX_FUZZ_WORKERS:-1}"
build="${QVX_FUZZ_BUILD_DIR:-$here/build-fuzz}"
cxx="${QVX_FUZZ_CXX:-clang++-14}"
bash "$here/scripts/install-deps.sh" fuzz
mkdir -p "$build"

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQVX_FUZZ=ON -DQVX_WERROR=OFF -DBUILD_TESTING=OFF >"$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --target fuzz_all -j"$(nproc)" >"$build/build.log" 2>&1 ||
  { tail -50 "$build/build.log"; exit 1; }

# malloc_context_size=2: recording every allocation's full stack took up to half of a run's time;
# a finding's own stack is whole, and running its input again without these options gives the
# allocation stacks too.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1:malloc_context_size=2}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/tests/lsan.supp:print_suppressions=0}"

# 16 KB reaches every limit the readers have (254 games, 256 sections, PATH_MAX); inputs let grow
# to 64 KB made the runs of a long campaign two to three times slower.
max_len="${QVX_FUZZ_MAX_LEN:-16384}"

targets=()
if [ -n "${QVX_FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$QVX_FUZZ_TARGETS"
else
  # From the sources, so a binary left from a target that is gone is not run.
  for src in "$here"/fuzz/fuzz_*.cpp; do
    targets+=("$(basename "$src" .cpp)")
  done
fi
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets built"; exit 1; }

# Each target starts from its kept corpus (fuzz/corpus/<target>/), every fixture of the test suite
# and the kept findings; what it adds goes to the working corpus in the build folder.
pids=()
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  rm -f "$findings"/* "$build/$t".*.log
  seeds=()
  [ -d "$here/fuzz/corpus/$t" ] && seeds+=("$here/fuzz/corpus/$t")
  seeds+=("$here/tests/data")
  dict=()
  [ -f "$here/fuzz/$t.dict" ] && dict=(-dict="$here/fuzz/$t.dict")
  for ((w = 1; w <= workers; ++w)); do
    "$build/fuzz-bin/$t" -max_total_time="$seconds" -timeout=10 -max_len="$max_len" -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" "$corpus" "${seeds[@]}" \
      >"$build/$t.$w.log" 2>&1 &
    pids+=("$t:$!")
  done
done

declare -A failed=()
for entry in "${pids[@]}"; do
  wait "${entry#*:}" || failed[${entry%%:*}]=1
done

status=0
printf '\n%-20s %8s %7s %12s %6s %8s %7s %9s\n' target seconds workers executions cov features corpus findings
for t in "${targets[@]}"; do
  execs=0
  cov=0
  ft=0
  for log in "$build/$t".*.log; do
    n="$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | awk '{print $2}' | tail -1)"
    execs=$((execs + ${n:-0}))
    last="$(grep -E '(DONE|pulse|NEW|REDUCE|INITED).* cov: ' "$log" | tail -1 || true)"
    c="$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")"
    f="$(sed -nE 's/.* ft: ([0-9]+).*/\1/p' <<<"$last")"
    [ "${c:-0}" -gt "$cov" ] && cov="$c"
    [ "${f:-0}" -gt "$ft" ] && ft="$f"
  done
  corp="$(find "$build/corpus/$t" -type f | wc -l)"
  found="$(find "$build/findings/$t" -type f | wc -l)"
  [ -n "${failed[$t]:-}" ] && [ "$found" -eq 0 ] && found=1
  printf '%-20s %8s %7s %12s %6s %8s %7s %9s\n' "$t" "$seconds" "$workers" "$execs" "$cov" "$ft" "$corp" "$found"
  if [ "$found" -ne 0 ]; then
    status=1
    echo "---- $t: finding (logs $build/$t.*.log)"
    cat "$build/$t".*.log | grep -E 'property broken|\*\*\*|ERROR: |SUMMARY|runtime error|Test unit written' | head -20
    ls "$build/findings/$t"
  fi
done

# Minimised: the smallest set of inputs that keeps every feature the two corpora reach.
if [ "${QVX_FUZZ_KEEP:-0}" = 1 ]; then
  for t in "${targets[@]}"; do
    kept="$here/fuzz/corpus/$t"
    fresh="$build/keep/$t"
    rm -rf "$fresh"
    mkdir -p "$fresh" "$kept"
    "$build/fuzz-bin/$t" -merge=1 -timeout=10 -max_len="$max_len" -rss_limit_mb=4096 "$fresh" "$kept" \
      "$build/corpus/$t" >"$build/$t.keep.log" 2>&1 || { echo "fuzz: keeping $t failed ($build/$t.keep.log)"; status=1; continue; }
    rm -rf "$kept"
    mv "$fresh" "$kept"
    echo "kept $t: $(find "$kept" -type f | wc -l) inputs, $(du -sk "$kept" | cut -f1) KB"
  done
fi

if [ "$status" -eq 0 ]; then
  echo "fuzz: ${#targets[@]} targets, 0 findings"
else
  echo "fuzz: findings above; reproduce with <build>/fuzz-bin/<target> <file>"
fi
exit "$status"
