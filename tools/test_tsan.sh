#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer in build-tsan/ and runs the ones whose code uses threads:
# the HTTP transfer with its test server, the online high-score exchange, the socket layer and the
# loading screen's pictures decoded ahead on worker threads.
# Any reported race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DORV_TSAN=ON -DORV_SANITIZE=OFF -DORV_TESTS=ON
cmake --build build-tsan -j"${ORV_JOBS:-$(nproc)}" --target test_app test_platform test_graphics
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}"
build-tsan/tests/test_app --gtest_filter='Transfer*:HighscoreExchange*'
build-tsan/tests/test_platform --gtest_filter='Socket*'
build-tsan/tests/test_graphics --gtest_filter='ImagePrefetch*'
