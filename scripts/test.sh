#!/usr/bin/env bash
# Installs the packages, builds and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "${BUILD_DIR:-build}" "$@"
cd "$root/${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600 \
  || { echo "error: tests failed" >&2; exit 1; }
