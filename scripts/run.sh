#!/usr/bin/env bash
# Installs the packages, builds the viewer alone and starts it; arguments are files to open. With
# none it opens a few sample images from the installed pydicom corpus, so a first run shows images.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
BUILD_TARGET=quenvia "$root/scripts/build.sh" build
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
samples=/usr/lib/python3/dist-packages/pydicom/data/test_files
if [ $# -eq 0 ]; then
  # A CT, an MR, an ultrasound and a two-frame colour image (the corpus has no multi-frame ultrasound).
  for sample in CT_small.dcm MR_small.dcm ExplVR_BigEnd.dcm SC_rgb_rle_2frame.dcm; do
    if [ -e "$samples/$sample" ]; then files+=("$samples/$sample"); fi
  done
fi
# Example settings and print configuration, unless the folder already has its own.
for example in Feldrun.cfg Brisvane.ini; do
  [ -e "$root/build/app/$example" ] || cp "$root/res/$example" "$root/build/app/"
done
cd "$root/build/app"
exec "$viewer" "${files[@]}"
