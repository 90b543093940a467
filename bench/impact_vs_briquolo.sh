#!/usr/bin/env bash
# The game against a yardstick, under Xvfb at 1024 x 768 with Mesa's software GL (gl-fps runs every
# program with GALLIUM_DRIVER=llvmpipe):
#   1. the real program's start to its main menu with warm caches (wall clock from the launch to the
#      log's focus line of the menu; a first start makes the player and fills the model cache);
#   2. frames per second of the real program in a dense normal level (a bench theme of 222 bricks,
#      gates, ball factories that put more balls into play, sparks and tails), played from the main
#      menu by scripted input, beside the first level of Briquolo (Debian "briquolo") in the same run,
#      in alternating rounds, with the ratio of each round and their median (target 1.5 or more);
#   3. the normal-level benchmark program (bench_impact_level, the level alone without the
#      application) under the same tool, once.
# Installs briquolo and xdotool when missing (apt-get, through sudo when not root).
# usage: bench/impact_vs_briquolo.sh [BUILD_DIR]   (default build; a RelWithDebInfo build with
#        -DORV_BENCH=ON, so that BUILD_DIR holds kelvaro2, data/, fsdata/ and bench/bench_impact_level)
# SECS: seconds measured per run (20); ROUNDS: rounds of the level and of the start (3);
# GL_FPS: the tool (../shared/tools/gl-fps beside the checkout, else /work/shared/tools/gl-fps).
set -euo pipefail
# Whatever stops the run says where and why.
trap 'echo "impact_vs_briquolo: stopped by line ${LINENO} (exit $?): ${BASH_COMMAND}" >&2' ERR
# The build folder as given from here, else from the checkout's top.
build="${1:-build}"
[ -d "${build}" ] && build="$(realpath "${build}")"
cd "$(dirname "$0")/.."
build="$(realpath "${build}")"
secs="${SECS:-20}"
rounds="${ROUNDS:-3}"
gl_fps="${GL_FPS:-}"
if [ -z "${gl_fps}" ]; then
  for candidate in ../shared/tools/gl-fps /work/shared/tools/gl-fps; do
    [ -x "${candidate}" ] && gl_fps="$(realpath "${candidate}")" && break
  done
fi
[ -n "${gl_fps}" ] && [ -x "${gl_fps}" ] || { echo "no gl-fps (set GL_FPS)" >&2; exit 2; }
game="${build}/kelvaro2"
bench="${build}/bench/bench_impact_level"
[ -x "${game}" ] && [ -d "${build}/data" ] || { echo "no ${game} with its data/: build first" >&2; exit 2; }

missing=()
command -v briquolo >/dev/null || [ -x /usr/games/briquolo ] || missing+=(briquolo)
command -v xdotool >/dev/null || missing+=(xdotool)
command -v Xvfb >/dev/null || missing+=(xvfb)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  ${sudo} apt-get update -qq && ${sudo} apt-get install -y -qq "${missing[@]}" >/dev/null
fi
briquolo="$(command -v briquolo || echo /usr/games/briquolo)"

work="$(mktemp -d)"
xvfb=""
cleanup() {
  if [ -n "${xvfb}" ]; then kill "${xvfb}" 2>/dev/null || true; fi
  rm -rf "${work}"
}
trap cleanup EXIT

# --- The real program's folders: a profile of its own, the build's data with the bench theme alone
# (so Start plays its first level at once) and a windowed 1024 x 768 display like Briquolo's.
root="${work}/game"
mkdir -p "${root}/home" "${root}/run" "${root}/share/vantor/Kelvaro2/conf" "${root}/work"
cp -r "${build}/data" "${root}/work/data"
[ -d "${build}/fsdata" ] && cp -r "${build}/fsdata" "${root}/work/fsdata"
rm -rf "${root}/work/data/theme"
mkdir "${root}/work/data/theme"
printf 'function LoadHardwareSettings() display(false, 1024, 768, 0) end\nfunction LoadSettings() end\n' \
  >"${root}/share/vantor/Kelvaro2/conf/settings.lua"
{
  echo "; The frame-rate benchmark's level: a wall of bricks with gates above and ball factories below."
  printf 'system{\nversion=1.0\ndelta=0\n}\n'
  printf 'meshes{\nbrick01\nbrick02\nbrick03\nmetal\nstone\ngate\n}\n'
  printf 'textures{\nred\nblue\ngreen\ngold\nsteel\nviolet\n}\n'
  printf 'scenes{\nlevel01\n}\n'
  # The wall is closed below the bat: no ball is lost, so the level stays in play for the whole run.
  printf 'level{\nname=Bench\ntype=normal\nscene=0\nwall=-30,-36 -30,34 30,34 30,-36 -30,-36\nbricks{\n'
  for x in -21 -7 7 21; do printf '\t%s,31,0,5,4,16777215,0,1000,8,{6,0,4,5}\n' "${x}"; done
  for x in -10 10; do printf '\t%s,-19,0,0,3,16777215,0,3,7\n' "${x}"; done
  # 12 columns by 18 rows of every mesh and skin, strong enough to stand the whole run.
  for r in $(seq 0 17); do
    for c in $(seq 0 11); do
      awk -v r="${r}" -v c="${c}" 'BEGIN { printf "\t%.1f,%.1f,0,%d,%d,16777215,0,1000,0\n",
        -23.1 + 4.2 * c, 27.6 - 2.4 * r, int(r / 3) % 5, (r + c) % 6 }'
    done
  done
  printf '}\n}\n'
} >"${root}/work/data/theme/bench.lvs"
game_log="${root}/share/vantor/Kelvaro2/_log.html"
run_game() { # SCRIPT_TEXT COMMAND_PREFIX...: the real program in its folders, driven by the script
  local script="${work}/drive.txt"
  printf '%b' "$1" >"${script}"
  shift
  "$@" env -C "${root}/work" HOME="${root}/home" XDG_DATA_HOME="${root}/share" XDG_RUNTIME_DIR="${root}/run" \
    SDL_AUDIODRIVER=dummy ORV_NO_OPEN_URL=1 KELVARO_INPUT_SCRIPT="${script}" GALLIUM_DRIVER=llvmpipe "${game}"
}

# --- 1. Start to the main menu, on an Xvfb of our own.
exec 3>"${work}/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "${work}/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "${work}/display")"
# The first start: the name screen's Enter makes the player; the caches fill.
run_game '20 key 28\n50 quit\n' >/dev/null 2>&1 || { echo "the first start failed; log: see below" >&2; sed 's/<[^>]*>//g' "${game_log}" | tail -20 >&2; exit 1; }
[ -s "${root}/share/vantor/Kelvaro2/profile/plr001/player.dat" ] || { echo "no player was made" >&2; exit 1; }
# One reader for the whole log: a reader that stopped at its first match would break the pipe.
renderer="$(awk -F': ' '{ gsub(/<[^>]*>/, ""); gsub(/&nbsp;/, " ") } /Adapter:/ && !found { found = $2 } END { print found }' "${game_log}")"
starts=()
for _ in $(seq "${rounds}"); do
  rm -f "${game_log}"
  begin=$(date +%s%N)
  run_game '5 quit\n' >/dev/null 2>&1 &
  pid=$!
  until grep -q "name &#39;menu&#39;" "${game_log}" 2>/dev/null; do
    kill -0 "${pid}" 2>/dev/null || break
    sleep 0.005
  done
  end=$(date +%s%N)
  wait "${pid}" || true
  grep -q "name &#39;menu&#39;" "${game_log}" || { echo "the program did not reach its main menu" >&2; exit 1; }
  starts+=("$(awk -v ns=$((end - begin)) 'BEGIN { printf "%.2f", ns / 1e9 }')")
done
kill "${xvfb}" 2>/dev/null || true
wait "${xvfb}" 2>/dev/null || true
xvfb=""
unset DISPLAY

# --- 2. The level beside Briquolo's first level, round after round.
# Briquolo's menu: the first entry, the level choice, down to "Ok"; a click launches the ball.
keys="${work}/briquolo_keys.sh"
cat >"${keys}" <<'KEYS'
for k in Return Return Return Down Down Return; do xdotool key "$k"; sleep 1; done
xdotool click 1
KEYS
# One run of the tool: its median rate, or 0 with the reason on standard error (the tool's own words
# and, for our program, the end of its log), so that one failed run does not end the others.
measure() { # LABEL COMMAND...
  local label="$1" status=0 fps
  shift
  "$@" >"${work}/fps.out" 2>"${work}/fps.err" || status=$?
  fps="$(awk '/median_fps/ {print $2}' "${work}/fps.out")"
  if [ "${status}" -ne 0 ] || [ -z "${fps}" ]; then
    echo "${label}: no frame rate (exit ${status}):" >&2
    tail -5 "${work}/fps.err" >&2
    if [ "${label}" = "our level" ] && [ -f "${game_log}" ]; then sed 's/<[^>]*>//g' "${game_log}" | tail -8 >&2; fi
    fps=0
  fi
  echo "${fps}"
}
# Both runs last 8 s longer than measured, so the median over the second half sees the level only.
ours_runs=() theirs_runs=() ratios=()
for _ in $(seq "${rounds}"); do
  # From the main menu: Enter starts the only theme's first level, Space launches the ball.
  ours="$(measure "our level" run_game '30 key 28\n60 key 57\n' "${gl_fps}" -s $((secs + 8)) -g 1024x768 --)"
  grep -q "Start level &#39;Bench&#39;" "${game_log}" || { echo "the bench level did not start" >&2; ours=0; }
  theirs="$(measure "briquolo" "${gl_fps}" -s $((secs + 8)) -g 1024x768 -k "${keys}" -- "${briquolo}")"
  ours_runs+=("${ours:-0}")
  theirs_runs+=("${theirs:-0}")
  ratios+=("$(awk -v a="${ours:-0}" -v b="${theirs:-0}" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print 0 }')")
done

# --- 3. The normal-level benchmark program (the level without the application), once.
component=""
if [ -x "${bench}" ]; then
  component="$(cd "${build}" && measure "the level benchmark program" env ORV_DATA="${build}/data" \
    ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0 "${gl_fps}" -s "${secs}" -g 1024x768 -- "${bench}")"
fi

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
echo "renderer: ${renderer:-unknown} (GALLIUM_DRIVER=llvmpipe for both programs), 1024 x 768"
echo "start to main menu, warm (s): ${starts[*]}  median $(median "${starts[@]}") (target 2)"
echo "our dense level (fps):        ${ours_runs[*]}  median $(median "${ours_runs[@]}")"
echo "briquolo first level (fps):   ${theirs_runs[*]}  median $(median "${theirs_runs[@]}")"
echo "ratio by round:               ${ratios[*]}  median $(median "${ratios[@]}") (target 1.5)"
if [ -n "${component}" ]; then echo "normal-level benchmark program (fps): ${component}"; fi
exit 0
