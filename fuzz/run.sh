#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) into
# build-fuzz and runs each one over its seeds and then for FUZZ_SECONDS more seconds (default 40),
# FUZZ_JOBS targets at a time (default 2). Seeds: fuzz/corpus/<name>/, the kept regression inputs
# in fuzz/regressions/<name>/, and pydicom's real files copied at run time. Any crash, leak,
# timeout (25 s) or memory blow-up (2560 MB) fails the run; the input that did it is kept in
# build-fuzz/fuzz-findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-40}
jobs=${FUZZ_JOBS:-2}
pydicom=/usr/lib/python3/dist-packages/pydicom/data/test_files
max_len=262144

command -v clang++ >/dev/null || { echo "error: clang++ is missing (scripts/install-deps.sh)" >&2; exit 1; }
[ -d "$pydicom" ] || { echo "error: pydicom's test files are missing at $pydicom" >&2; exit 1; }

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUENVIA_FUZZ=ON -DQUENVIA_TESTS=OFF -DQUENVIA_BENCH=OFF >/dev/null \
  || { echo "error: fuzz build configuration failed" >&2; exit 1; }
cmake --build "$build" --target fuzz_all --parallel "${JOBS:-$jobs}" \
  || { echo "error: fuzz build failed" >&2; exit 1; }

work=$build/fuzz-work
findings=$build/fuzz-findings
rm -rf "$work" "$findings"
mkdir -p "$work" "$findings"

# The JPEG codestreams inside pydicom's JPEG files, as plain JPEG seeds.
extract_jpeg_seeds() {
  /usr/bin/python3 - "$pydicom" "$1" <<'EOF'
import pathlib, sys, warnings
import pydicom
warnings.filterwarnings("ignore")
from pydicom.encaps import generate_pixel_data_frame
source, target = map(pathlib.Path, sys.argv[1:])
for path in sorted(source.glob("*.dcm")):
    try:
        ds = pydicom.dcmread(path)
        if not ds.file_meta.TransferSyntaxUID.startswith("1.2.840.10008.1.2.4.5"):
            continue
        for number, frame in enumerate(generate_pixel_data_frame(ds.PixelData)):
            if frame[:2] == b"\xff\xd8" and len(frame) <= 262144:
                (target / f"{path.stem}-{number}.jpg").write_bytes(frame)
    except Exception:
        pass
EOF
}

seed() {
  local name=$1 dir=$work/$1/corpus
  mkdir -p "$dir"
  for extra in "$root/fuzz/corpus/$name" "$root/fuzz/regressions/$name"; do
    [ -d "$extra" ] && find "$extra" -maxdepth 1 -type f -exec cp {} "$dir"/ \;
  done
  case $name in
    dicom|dicomguard) find "$pydicom" -maxdepth 1 -name '*.dcm' -size -$((max_len / 1024 + 1))k -exec cp {} "$dir"/ \; ;;
    jpeg) extract_jpeg_seeds "$dir" ;;
  esac
}

run_target() {
  local name=$1 log=$work/$1/log
  local status=0
  LSAN_OPTIONS=suppressions=$root/.ci/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$name" -max_len=$max_len -timeout=25 -rss_limit_mb=2560 -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="$findings/$name-" "$work/$name/corpus" >"$log" 2>&1 || status=$?
  local runs seconds_used
  runs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  seconds_used=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | awk '{print $5}')
  if [ "$status" -eq 0 ]; then
    echo "fuzz_$name: passed, ${runs:-?} runs in ${seconds_used:-?} s"
  else
    echo "fuzz_$name: FAILED (exit $status), see $log"
    grep -E '^==[0-9]+==ERROR|SUMMARY|ALARM|out-of-memory|Test unit written' "$log" | head -5 | sed 's/^/  /'
  fi
  return "$status"
}
export -f run_target
export build work findings root seconds max_len

targets=$(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x -printf '%f\n' | sed 's/^fuzz_//' | sort)
[ -n "$targets" ] || { echo "error: no fuzz targets were built" >&2; exit 1; }
for name in $targets; do seed "$name"; done

if printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_target {}'; then
  echo "fuzzing finished without findings ($(echo $targets | wc -w) targets)"
else
  echo "error: fuzzing found a fault (inputs in $findings)" >&2
  exit 1
fi
