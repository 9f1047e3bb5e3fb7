#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all (or the ones named).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh >&2
build=${PENWICK_BENCH_BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENWICK_TESTS=OFF -DPENWICK_BENCH=ON >&2
cmake --build "$build" -j "$(nproc)" >&2
if [ $# -eq 0 ]; then set -- "$build"/bench/*_bench; else set -- "${@/#/$build/bench/}"; fi
for b in "$@"; do echo "== $(basename "$b")"; "$b"; done
