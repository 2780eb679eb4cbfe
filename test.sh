#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DBUILD_TESTING=ON -DBUILD_BENCH=ON >/dev/null
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
cd build-test && ctest --output-on-failure -j"$(nproc)" "$@"
