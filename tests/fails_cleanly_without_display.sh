#!/usr/bin/env bash
# Runs the GL tests of one test program with no display under CI's rule: each must fail (not skip),
# and the program must reach its summary instead of crashing on a fixture that went on after SetUp failed.
# Usage: fails_cleanly_without_display.sh <test program> <gtest filter>
set -u
program="$1" filter="$2"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY ORV_REQUIRE_DISPLAY=1 "${program}" --gtest_filter="${filter}" 2>&1)"
rc=$?
fail() { echo "$1"; echo "${out}" | tail -n 40; exit 1; }
[ ${rc} -eq 1 ] || fail "expected exit code 1 (tests failed), got ${rc}"
echo "${out}" | grep -q 'Sanitizer' && fail "a sanitizer reported a fault"
echo "${out}" | grep -qE '^\[==========\] [0-9]+ tests? from .* ran\.' || fail "the program did not reach its summary"
ran="$(echo "${out}" | sed -nE 's/^\[==========\] ([0-9]+) tests? from .* ran\..*/\1/p')"
failed="$(echo "${out}" | sed -nE 's/^\[  FAILED  \] ([0-9]+) tests?, listed below:.*/\1/p')"
[ "${ran}" -gt 0 ] || fail "the filter matched no test"
[ "${failed:-0}" = "${ran}" ] || fail "${ran} tests ran but ${failed:-0} failed: every one needs the display"
echo "${ran} tests failed cleanly without a display"
