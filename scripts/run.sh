#!/usr/bin/env bash
# Installs the packages, builds and starts the viewer; arguments are files to open.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" build
viewer="$root/build/app/quenvia"
if [ ! -x "$viewer" ]; then
  echo "error: the build did not produce $viewer" >&2
  exit 1
fi
# The viewer runs from its own folder (the print configuration is read from the working folder),
# so files named relative to the caller's folder are made absolute first.
files=()
for file in "$@"; do
  files+=("$(realpath -m -- "$file")")
done
# Example settings and print configuration, unless the folder already has its own.
for example in Feldrun.cfg Brisvane.ini; do
  [ -e "$root/build/app/$example" ] || cp "$root/res/$example" "$root/build/app/"
done
cd "$root/build/app"
exec "$viewer" "${files[@]}"
