#!/usr/bin/env bash
# Installs the packages, builds and starts the viewer; arguments are files to open.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build
viewer="$root/build/app/quenvia"
if [ ! -x "$viewer" ]; then
  echo "Built. The viewer program is not part of this build yet."
  exit 0
fi
cp -n "$root/res/Feldrun.cfg" "$root/build/app/" 2>/dev/null || true
cd "$root/build/app"
exec "$viewer" "$@"
