#!/usr/bin/env bash
# Builds Penwick in Debug with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, and runs every test. Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${PENWICK_TEST_BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DPENWICK_SANITIZE=ON -DPENWICK_WERROR=ON -DPENWICK_TESTS=ON -DPENWICK_BENCH=ON \
  -DPENWICK_SHARED=ON
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
