#!/usr/bin/env bash
# Installs the packages, builds the engine benchmarks in release mode and runs them; arguments go to
# the benchmark program (Google Benchmark options, e.g. --benchmark_filter=open).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/${BENCH_BUILD_DIR:-build-bench}"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENVIA_SANITIZE=OFF -DQUENVIA_FUZZ=OFF \
  || { echo "error: cmake configuration failed" >&2; exit 1; }
cmake --build "$dir" --target quenvia_bench --parallel "${JOBS:-$(nproc)}" \
  || { echo "error: build failed" >&2; exit 1; }
exec "$dir/bench/quenvia_bench" "$@"
