#!/usr/bin/env bash
# Configures and builds into the folder given as $1 (default: build); extra arguments go to cmake.
# BUILD_TARGET names the one target to build (default: everything).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}; shift || true
case "$dir" in /*) ;; *) dir="$root/$dir" ;; esac
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" \
  || { echo "error: cmake configuration failed" >&2; exit 1; }
cmake --build "$dir" ${BUILD_TARGET:+--target "$BUILD_TARGET"} --parallel "${JOBS:-$(nproc)}" || { echo "error: build failed" >&2; exit 1; }
