#!/usr/bin/env bash
# Frame rate of our normal-level benchmark beside the first level of Briquolo (Debian "briquolo"), both
# under the same software GL at 1024 x 768, measured from outside by gl-fps. Installs briquolo and
# xdotool when missing (needs root), prints both median rates and their ratio (target: 1.5 or more).
# usage: bench/impact_vs_briquolo.sh [BUILD_DIR]   (a build with -DORV_BENCH=ON; default build)
# ORV_DATA names the data folder when BUILD_DIR has none; SECS the length of each run; GL_FPS the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
gl_fps="${GL_FPS:-../shared/tools/gl-fps}"
secs="${SECS:-20}"
bench="$(pwd)/${build}/bench/bench_impact_level"
[ -x "${bench}" ] || { echo "no ${bench}: build with -DORV_BENCH=ON" >&2; exit 2; }
[ -x "${gl_fps}" ] || { echo "no gl-fps at ${gl_fps} (set GL_FPS)" >&2; exit 2; }
missing=()
command -v briquolo >/dev/null || [ -x /usr/games/briquolo ] || missing+=(briquolo)
command -v xdotool >/dev/null || missing+=(xdotool)
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null
fi
briquolo="$(command -v briquolo || echo /usr/games/briquolo)"

# Briquolo's menu: the first entry starts a game at its first level.
keys="$(mktemp)"
trap 'rm -f "${keys}"' EXIT
cat >"${keys}" <<'KEYS'
for k in Return Return Return; do xdotool key "$k"; sleep 1; done
KEYS

ours="$(cd "${build}" && ORV_DATA="${ORV_DATA:-$(pwd)/data}" ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0 \
  "$(cd - >/dev/null && realpath "${gl_fps}")" -s "${secs}" -g 1024x768 -- "${bench}" | awk '/median_fps/ {print $2}')"
theirs="$("${gl_fps}" -s "${secs}" -g 1024x768 -k "${keys}" -- "${briquolo}" | awk '/median_fps/ {print $2}')"
echo "normal level (200 bricks, 3 balls, particles): ${ours} fps"
echo "briquolo first level: ${theirs} fps"
awk -v a="${ours}" -v b="${theirs}" 'BEGIN { if (b > 0) printf "ratio %.2f (target 1.5)\n", a / b; else print "ratio: no rate for briquolo" }'
