#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program on its default program folder.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF >/dev/null
cmake --build build --target ygt
exec ./build/ygt "$@"
