#!/usr/bin/env bash
# Builds Penwick and starts it on the simulated device. Arguments go to the
# penwick program (see `penwick --help`). Installs missing packages first.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh >&2
build=${PENWICK_RUN_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPENWICK_TESTS=OFF -DPENWICK_BENCH=OFF >&2
cmake --build "$build" -j "$(nproc)" --target penwick >&2
exec "$build/penwick" "$@"
