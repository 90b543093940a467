#!/usr/bin/env bash
# Builds the file readers' libFuzzer targets with clang in build-fuzz/ and runs each one for a while
# (default 30 seconds, all at once) on its seeds: the small files of fuzz/seeds/, the pictures and
# models the asset generators write into build-fuzz/data/ and the shipped themes. New inputs collect in build-fuzz/corpus/;
# an input that crashes a reader is saved as build-fuzz/findings/<target>-crash-* and fails the run.
#   bash tools/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-30}"
TARGETS=(png_fuzz jpeg_fuzz bmp_fuzz dds_fuzz file3ds_fuzz theme_fuzz player_fuzz highscore_fuzz coder_fuzz http_reply_fuzz)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_FUZZ=ON -DORV_TESTS=OFF
cmake --build build-fuzz -j"$(nproc)" --target data "${TARGETS[@]}"

# Seeds per target: committed files and generated assets of the reader's kind.
seeds_for() {
  case "$1" in
    png_fuzz) echo "fuzz/seeds/png"; find build-fuzz/data -name '*.png' ;;
    jpeg_fuzz) echo "fuzz/seeds/jpeg" ;; # the generated pictures decode too slowly to fuzz
    bmp_fuzz) echo "fuzz/seeds/bmp" ;;
    dds_fuzz) echo "fuzz/seeds/dds" ;;
    file3ds_fuzz) find build-fuzz/data -name '*.3ds' ;;
    theme_fuzz) find data/theme -name '*.lvs' ;;
    player_fuzz) echo "fuzz/seeds/player"; echo "fuzz/seeds/progress" ;;
    highscore_fuzz) echo "fuzz/seeds/highscore" ;;
    coder_fuzz) echo "fuzz/seeds/coder" ;;
    http_reply_fuzz) echo "fuzz/seeds/http_reply" ;;
  esac
}

# A unit may run long without hanging: a small JPEG can claim a picture of tens of millions of pixels,
# which the sanitized reader takes several seconds to decode; a minute is a hang.
mkdir -p build-fuzz/findings
pids=()
for target in "${TARGETS[@]}"; do
  seeds="build-fuzz/seeds/${target}"
  rm -rf "${seeds}"
  mkdir -p "${seeds}" "build-fuzz/corpus/${target}"
  for s in $(seeds_for "${target}"); do
    if [ -d "${s}" ]; then cp "${s}"/* "${seeds}/"; else cp "${s}" "${seeds}/"; fi
  done
  if [ -z "$(ls -A "${seeds}")" ]; then
    echo "${target}: no seeds" >&2
    exit 1
  fi
  max_len=16384
  [ "${target}" = theme_fuzz ] && max_len=65536 # the shipped themes run to 17 KB
  "build-fuzz/fuzz/${target}" -max_total_time="${SECONDS_EACH}" -max_len="${max_len}" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/${target}-" \
    "build-fuzz/corpus/${target}" "${seeds}" >"build-fuzz/${target}.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!TARGETS[@]}"; do
  target="${TARGETS[$i]}"
  if wait "${pids[$i]}"; then
    echo "${target}: clean, $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build-fuzz/${target}.log" | grep -o '[0-9]*$') runs"
  else
    echo "${target}: FAILED; the input is in build-fuzz/findings/" >&2
    tail -n 60 "build-fuzz/${target}.log" >&2
    failed=1
  fi
done
exit "${failed}"
