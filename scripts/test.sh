#!/usr/bin/env bash
# Installs what is missing, then runs every check: the normal build and its tests, the same tests
# built with AddressSanitizer and UndefinedBehaviorSanitizer, one clang build (not its tests), and a
# short run of every fuzz target, and (as root) the package check: the .deb built, lintian, installed,
# started and removed again. Every build here treats warnings as errors.
# QVX_FUZZ_SECONDS sets the fuzzing time per target (default 10); 0 leaves fuzzing out.
# QVX_PACKAGE_CHECK=0 leaves the package check out; without root it is left out as well.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
deps=(test)
[ "${QVX_FUZZ_SECONDS:-10}" != 0 ] && deps+=(fuzz)
package_check="${QVX_PACKAGE_CHECK:-1}"
[ "$(id -u)" -eq 0 ] || package_check=0
[ "$package_check" != 0 ] && deps+=(package)
bash "$here/scripts/install-deps.sh" "${deps[@]}"
jobs="${QVX_JOBS:-$(nproc)}"
build="${QVX_BUILD_DIR:-$here/build}"
asan="${QVX_SANITIZE_BUILD_DIR:-$here/build-sanitize}"
clang_build="${QVX_CLANG_BUILD_DIR:-$here/build-clang}"
fuzz_seconds="${QVX_FUZZ_SECONDS:-10}"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# Runs ctest in a build folder and keeps its closing line; a failure does not stop the other steps.
run_ctest() {
  local name="$1" dir="$2" rc=0
  ctest --test-dir "$dir" --output-on-failure -j"$jobs" 2>&1 | tee "$logs/$name.txt" || rc=$?
  grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/$name.txt" | tail -1 >"$logs/$name.summary" || true
  [ -s "$logs/$name.summary" ] || { echo "no test ran" >"$logs/$name.summary"; rc=1; }
  return "$rc"
}

status=0
echo "==== normal build and tests ($build)"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVX_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"
run_ctest normal "$build" || status=1

echo "==== AddressSanitizer + UndefinedBehaviorSanitizer build and tests ($asan)"
cmake -S "$here" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQVX_SANITIZE=ON -DQVX_WERROR=ON >/dev/null
cmake --build "$asan" -j"$jobs"
run_ctest sanitize "$asan" || status=1

# clang finds other warnings than g++; its build is checked, its tests would only repeat the above.
echo "==== clang build ($clang_build)"
clang_result="built"
if ! { cmake -S "$here" -B "$clang_build" -DCMAKE_CXX_COMPILER=clang++-14 -DQVX_WERROR=ON >/dev/null &&
  cmake --build "$clang_build" -j"$jobs"; }; then
  clang_result="FAILED"
  status=1
fi

fuzz_result="left out"
if [ "$fuzz_seconds" != 0 ]; then
  echo "==== fuzz smoke ($fuzz_seconds s per target)"
  if bash "$here/scripts/fuzz.sh" "$fuzz_seconds" | tee "$logs/fuzz.txt"; then
    fuzz_result="$(tail -1 "$logs/fuzz.txt")"
  else
    fuzz_result="FAILED: $(tail -1 "$logs/fuzz.txt")"
    status=1
  fi
fi

package_result="left out"
if [ "$package_check" != 0 ]; then
  echo "==== package check"
  if bash "$here/scripts/check-package.sh"; then
    package_result="all checks passed"
  else
    package_result="FAILED"
    status=1
  fi
fi

count() { sed -nE "s/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\\$1/p" "$2"; }
passed=0
failed=0
for name in normal sanitize; do
  f="$(count 1 "$logs/$name.summary")"
  t="$(count 2 "$logs/$name.summary")"
  passed=$((passed + ${t:-0} - ${f:-0}))
  failed=$((failed + ${f:-1}))
done
echo
echo "==== summary"
echo "normal build:    $(cat "$logs/normal.summary")"
echo "sanitizer build: $(cat "$logs/sanitize.summary")"
echo "clang build:     $clang_result"
echo "fuzz smoke:      $fuzz_result"
echo "package check:   $package_result"
echo "ctest: $passed passed, $failed failed"
exit "$status"
