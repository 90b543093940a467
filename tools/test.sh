#!/usr/bin/env bash
# Builds the tests (and, unrun, the benchmarks) with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs them all under CTest, then runs each test program once more as one process in a shuffled
# order, which finds tests that lean on what an earlier one left behind.
# ORV_TEST_SEED=N repeats a shuffle; the seed in use is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_TESTS=ON -DORV_BENCH=ON
cmake --build build-test -j"$(nproc)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Thread-local blocks are not scanned: the checker misreads the bounds of the GL driver's compiler
# library's block (libLLVM) and crashes at exit; our code keeps no heap pointers in thread-locals.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(pwd)/tests/lsan.supp:use_tls=0}"
# The end-to-end tests run after the others: the program stops its frames while its window is
# not focused, and the other tests' windows would take the focus from it.
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 600 -LE e2e
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 600 -L e2e

SEED="${ORV_TEST_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}"
echo "Shuffled whole-program runs with seed ${SEED} (rerun: ORV_TEST_SEED=${SEED} bash tools/test.sh)"
LOGS="$(mktemp -d)"
trap 'rm -rf "${LOGS}"' EXIT
mapfile -t PROGRAMS < <(find build-test/tests -maxdepth 2 -type f -name 'test_*' -perm -u+x | sort)
# The end-to-end program reads the real screen, so it runs alone after the others, whose windows would
# otherwise stand over the program's window.
run_shuffled() {
  local pids=() names=() program
  for program in "$@"; do
    timeout 900 "${program}" --gtest_shuffle --gtest_random_seed="${SEED}" \
      >"${LOGS}/$(basename "${program}").log" 2>&1 &
    pids+=($!)
    names+=("$(basename "${program}")")
  done
  local i
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "  ${names[$i]}: passed"
    else
      echo "  ${names[$i]}: FAILED (seed ${SEED})"
      tail -n 80 "${LOGS}/${names[$i]}.log"
      failed=1
    fi
  done
}
failed=0
UNITS=() SCREEN=()
for program in "${PROGRAMS[@]}"; do
  if [ "$(basename "${program}")" = "test_e2e" ]; then SCREEN+=("${program}"); else UNITS+=("${program}"); fi
done
run_shuffled "${UNITS[@]}"
[ ${#SCREEN[@]} -gt 0 ] && run_shuffled "${SCREEN[@]}"
exit "${failed}"
