#!/usr/bin/env bash
# Installs the packages, builds and runs the whole test suite.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "${BUILD_DIR:-build}" "$@"

# The database tests run against a PostgreSQL server of this run only, stopped whatever happens.
pg_folder=$(mktemp -u "${TMPDIR:-/tmp}/quenvia-pg.XXXXXX")
trap '"$root/scripts/pg-test-server.sh" stop "$pg_folder"' EXIT
pg_env=$("$root/scripts/pg-test-server.sh" start "$pg_folder")
eval "$pg_env"

cd "$root/${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "${JOBS:-$(nproc)}" --timeout 600 \
  || { echo "error: tests failed" >&2; exit 1; }
