#!/usr/bin/env bash
# Every figure of the frame-rate targets in one run, under Xvfb at 1024 x 768 with Mesa's software GL
# (gl-fps runs every program with GALLIUM_DRIVER=llvmpipe), each line with its runs, their median and
# the target:
#   1. the real program's start to its main menu with warm caches, on the bundled data (wall clock
#      from the launch to the log's focus line of the menu; a first start makes the player and fills
#      the model cache);
#   2. in alternating rounds, frames per second of: our first shipped level (the bundled data, the
#      first level a new player gets, started from the main menu by scripted input, its tip closed and
#      the ball held on the bat), Briquolo's first level (Debian "briquolo", the yardstick), a dense
#      bench level of ours (222 bricks, gates, ball factories that put more balls into play, sparks
#      and tails) and the empty frame (bench_empty_frame: the window opened as the program opens it,
#      only cleared and presented); from them each round's ratios to Briquolo and our first level's
#      milliseconds a frame against the empty frame's;
#   3. the collision benchmark's passes (bench_collision, CPU time of one pass);
#   4. the heap allocations a frame of the level benchmark program (bench_impact_level: all frames
#      after its warm-up, events of play included, and its steady frames), with its own frame rate.
# Installs briquolo and xdotool when missing (apt-get, through sudo when not root).
# usage: bench/impact_vs_briquolo.sh [BUILD_DIR]   (default build; a RelWithDebInfo build with
#        -DORV_BENCH=ON, so that BUILD_DIR holds kelvaro2, data/, fsdata/ and bench/)
# SECS: seconds measured per run (20); ROUNDS: rounds of each measurement (3);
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
level_bench="${build}/bench/bench_impact_level"
empty_bench="${build}/bench/bench_empty_frame"
collision_bench="${build}/bench/bench_collision"
[ -x "${game}" ] && [ -d "${build}/data" ] || { echo "no ${game} with its data/: build first" >&2; exit 2; }
for b in "${level_bench}" "${empty_bench}" "${collision_bench}"; do
  [ -x "${b}" ] || { echo "no ${b}: configure with -DORV_BENCH=ON and build" >&2; exit 2; }
done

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
load_at_start="$(cut -d' ' -f1-3 /proc/loadavg)"

# --- The real program's folders: one profile, shared by two working folders. "shipped" holds the
# build's data as bundled; "bench" holds it with the bench theme alone (so Start plays its first
# level at once). The display is full screen on the 1024 x 768 screen.
root="${work}/game"
share="${root}/share"
mkdir -p "${root}/home" "${root}/run" "${share}/vantor/Kelvaro2/conf" "${root}/shipped" "${root}/bench"
for folder in shipped bench; do
  cp -r "${build}/data" "${root}/${folder}/data"
  [ -d "${build}/fsdata" ] && cp -r "${build}/fsdata" "${root}/${folder}/fsdata"
done
rm -rf "${root}/bench/data/theme"
mkdir "${root}/bench/data/theme"
printf 'function LoadHardwareSettings() display(false, 1024, 768, 0) end\nfunction LoadSettings() end\n' \
  >"${share}/vantor/Kelvaro2/conf/settings.lua"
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
} >"${root}/bench/data/theme/bench.lvs"
game_log="${share}/vantor/Kelvaro2/_log.html"
run_game() { # FOLDER SCRIPT_TEXT COMMAND_PREFIX...: the real program in its folders, driven by the script
  local folder="$1" script="${work}/drive.txt"
  printf '%b' "$2" >"${script}"
  shift 2
  "$@" env -C "${root}/${folder}" HOME="${root}/home" XDG_DATA_HOME="${share}" XDG_RUNTIME_DIR="${root}/run" \
    SDL_AUDIODRIVER=dummy ORV_NO_OPEN_URL=1 KELVARO_INPUT_SCRIPT="${script}" GALLIUM_DRIVER=llvmpipe "${game}"
}
log_tail() { sed 's/<[^>]*>//g; s/&#39;/'"'"'/g; s/&nbsp;/ /g' "${game_log}" | tail -"${1:-8}" >&2; }

# --- 1. Start to the main menu, on an Xvfb of our own.
exec 3>"${work}/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "${work}/display" ] && break; sleep 0.1; done
[ -s "${work}/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "${work}/display")"
# The first start: the name screen's Enter makes the player; the caches fill.
run_game shipped '20 key 28\n50 quit\n' >/dev/null 2>&1 || { echo "the first start failed; its log:" >&2; log_tail 20; exit 1; }
[ -s "${share}/vantor/Kelvaro2/profile/plr001/player.dat" ] || { echo "no player was made" >&2; exit 1; }
# The player as it starts, before any level: each run of the first level starts from it, so that
# every round sees the level's tip and closes it.
cp -a "${share}/vantor/Kelvaro2" "${work}/fresh_player"
# One reader for the whole log: a reader that stopped at its first match would break the pipe.
renderer="$(awk -F': ' '{ gsub(/<[^>]*>/, ""); gsub(/&nbsp;/, " ") } /Adapter:/ && !found { found = $2 } END { print found }' "${game_log}")"
starts=()
for _ in $(seq "${rounds}"); do
  rm -f "${game_log}"
  begin=$(date +%s%N)
  run_game shipped '5 quit\n' >/dev/null 2>&1 &
  pid=$!
  until grep -q "name &#39;menu&#39;" "${game_log}" 2>/dev/null; do
    kill -0 "${pid}" 2>/dev/null || break
    sleep 0.005
  done
  end=$(date +%s%N)
  wait "${pid}" || true
  grep -q "name &#39;menu&#39;" "${game_log}" || { echo "the program did not reach its main menu; its log:" >&2; log_tail; exit 1; }
  starts+=("$(awk -v ns=$((end - begin)) 'BEGIN { printf "%.2f", ns / 1e9 }')")
done

# --- 4 (here, on the same Xvfb): the level benchmark program's allocations and its own rate.
alloc_runs=() steady_alloc_runs=() bench_fps_runs=()
for _ in $(seq "${rounds}"); do
  status=0
  (cd "${build}" && ORV_DATA="${build}/data" ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \
    "${level_bench}" --benchmark_format=csv >"${work}/level_bench.csv" 2>"${work}/level_bench.err") || status=$?
  # The counters are columns named in the header line.
  figures="$(awk -F, '/^name,/ { gsub(/"/, ""); for (i = 1; i <= NF; ++i) col[$i] = i; next }
    col["allocs_per_frame"] && /BM_ImpactLevel/ { print $col["allocs_per_frame"], ($col["steady_frames"] > 0 ? $col["steady_allocs"] / $col["steady_frames"] : 0), $col["fps"] }' \
    "${work}/level_bench.csv")"
  if [ "${status}" -ne 0 ] || [ -z "${figures}" ]; then
    echo "the level benchmark program: no figures (exit ${status}):" >&2
    tail -5 "${work}/level_bench.err" >&2
    figures="- - -"
  fi
  read -r a s f <<<"${figures}"
  [ "${f}" = "-" ] || f="$(printf '%.1f' "${f}")"
  alloc_runs+=("${a}") steady_alloc_runs+=("${s}") bench_fps_runs+=("${f}")
done
kill "${xvfb}" 2>/dev/null || true
wait "${xvfb}" 2>/dev/null || true
xvfb=""
unset DISPLAY

# --- 2. The levels beside Briquolo's first level and the empty frame, round after round.
# Briquolo's menu: the first entry, the level choice, down to "Ok"; a click launches the ball.
keys="${work}/briquolo_keys.sh"
cat >"${keys}" <<'KEYS'
for k in Return Return Return Down Down Return; do xdotool key "$k"; sleep 1; done
xdotool click 1
KEYS
# One run of the tool: its median rate, or "-" with the reason on standard error (the tool's own words
# and, for our program, the end of its log), so that one failed run does not end the others. A failed
# run is tried once more (Briquolo's start crashes now and then before its window opens).
measure() { # LABEL COMMAND...
  local label="$1" status fps attempt
  shift
  for attempt in 1 2; do
    status=0
    "$@" >"${work}/fps.out" 2>"${work}/fps.err" || status=$?
    fps="$(awk '/median_fps/ {print $2}' "${work}/fps.out")"
    if [ "${status}" -eq 0 ] && [ -n "${fps}" ]; then
      printf '%.1f\n' "${fps}"
      return 0
    fi
    echo "${label}: no frame rate (exit ${status}, attempt ${attempt} of 2):" >&2
    tail -5 "${work}/fps.err" >&2
    case "${label}" in our*) [ -f "${game_log}" ] && log_tail ;; esac
  done
  echo "-"
}
# From the main menu: Start, the chooser's selection (the first level of the first theme), the
# level's tip closed with Enter; the ball stays on the bat, so the level runs the whole time.
first_level_script='1 await main\n21 key 28\n22 await startN\n42 key 28\n43 await impact\n44 await messagebox\n74 key 28\n'
first_name=""
# A ratio of two rates, "-" where either run failed.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a != "-" && b != "-" && a > 0 && b > 0) printf "%.2f", a / b; else print "-" }'; }
# Every run lasts 8 s longer than measured, so the median over the second half sees the level only.
first_runs=() dense_runs=() theirs_runs=() empty_runs=() first_ratios=() dense_ratios=() frame_ratios=()
for _ in $(seq "${rounds}"); do
  rm -rf "${share}/vantor/Kelvaro2"
  cp -a "${work}/fresh_player" "${share}/vantor/Kelvaro2"
  first="$(measure "our first level" run_game shipped "${first_level_script}" "${gl_fps}" -s $((secs + 8)) -g 1024x768 --)"
  started="$(sed -n 's/.*Start level &#39;\(.*\)&#39;(0) from theme &#39;\(.*\)&#39;.*/"\1" of theme "\2"/p' "${game_log}" | head -1)"
  if [ -z "${started}" ]; then
    echo "our first level: the level did not start; the log's end:" >&2
    log_tail
    first="-"
  elif ! grep -q "window &#39;messagebox&#39; shown" "${game_log}"; then
    echo "our first level: no tip was shown (measured without one)" >&2
  fi
  first_name="${started:-${first_name}}"
  theirs="$(measure "briquolo" "${gl_fps}" -s $((secs + 8)) -g 1024x768 -k "${keys}" -- "${briquolo}")"
  # From the main menu: Enter starts the only theme's first level, Space launches the ball.
  dense="$(measure "our dense level" run_game bench '30 key 28\n60 key 57\n' "${gl_fps}" -s $((secs + 8)) -g 1024x768 --)"
  grep -q "Start level &#39;Bench&#39;" "${game_log}" || { echo "our dense level: the bench level did not start" >&2; log_tail; dense="-"; }
  empty="$(measure "the empty frame" "${gl_fps}" -s $((secs + 8)) -g 1024x768 -- "${empty_bench}")"
  first_runs+=("${first}") theirs_runs+=("${theirs}") dense_runs+=("${dense}") empty_runs+=("${empty}")
  first_ratios+=("$(ratio "${first}" "${theirs}")")
  dense_ratios+=("$(ratio "${dense}" "${theirs}")")
  # ms a frame of the level over ms a frame of the empty frame: the empty frame's rate over the level's.
  frame_ratios+=("$(ratio "${empty}" "${first}")")
done

# --- 3. The collision benchmark, CPU time of one pass (the grid the level uses) in each field.
collision_lines=()
status=0
"${collision_bench}" --benchmark_filter='^CollisionPass(Through|Mixed)?/' --benchmark_repetitions="${rounds}" \
  --benchmark_format=csv >"${work}/collision.csv" 2>"${work}/collision.err" || status=$?
if [ "${status}" -ne 0 ]; then
  echo "the collision benchmark failed (exit ${status}):" >&2
  tail -5 "${work}/collision.err" >&2
fi
while read -r name; do
  times="$(awk -F, -v n="\"${name}\"" '$1 == n { printf "%.3f ", ($5 == "us" ? $4 / 1000 : ($5 == "ns" ? $4 / 1e6 : $4)) }' "${work}/collision.csv")"
  collision_lines+=("${name}|${times}")
done < <(awk -F, '/^"CollisionPass/ { gsub(/"/, "", $1); if ($1 !~ /_/ && !seen[$1]++) print $1 }' "${work}/collision.csv")

# The median of the figures that are there ("-" marks a failed run); "-" when none is.
median() { printf '%s\n' "$@" | { grep -v '^-$' || true; } | sort -g | awk '{a[NR]=$1} END { print NR ? a[int((NR + 1) / 2)] : "-" }'; }
line() { # LABEL TARGET FIGURES...: the figures, their median and the target
  local label="$1" target="$2"
  shift 2
  printf '%-40s %s  median %s  (target %s)\n' "${label}" "$*" "$(median "$@")" "${target}"
}
echo "renderer: ${renderer:-unknown} (GALLIUM_DRIVER=llvmpipe for every program), 1024 x 768, ${rounds} rounds of ${secs} s"
echo "load average: at the start ${load_at_start}, at the end $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
echo "our first level: ${first_name:-not reached}"
line "start to main menu, warm (s):" "< 2" "${starts[@]}"
line "our first level (fps):" "-" "${first_runs[@]}"
line "briquolo first level (fps):" "-" "${theirs_runs[@]}"
line "our dense level (fps):" "-" "${dense_runs[@]}"
line "empty frame (fps):" "-" "${empty_runs[@]}"
line "first level / briquolo:" ">= 1.5, aim 2" "${first_ratios[@]}"
line "dense level / briquolo:" ">= 1.0" "${dense_ratios[@]}"
line "first level ms / empty frame ms:" "<= 2" "${frame_ratios[@]}"
for entry in "${collision_lines[@]}"; do
  name="${entry%%|*}"
  read -r -a times <<<"${entry#*|}"
  [ ${#times[@]} -gt 0 ] || times=(-)
  case "${name}" in
    CollisionPassThrough/*) line "collision, 500 through, ${name#*/} balls (ms):" "< 1" "${times[@]}" ;;
    CollisionPass/*) line "collision, 500 objects, ${name#*/} balls (ms):" "< 1" "${times[@]}" ;;
    *) line "collision, ${name#*/} mixed objects (ms):" "none" "${times[@]}" ;;
  esac
done
[ ${#collision_lines[@]} -gt 0 ] || echo "collision: no figures"
line "allocations a frame, all frames:" "0" "${alloc_runs[@]}"
line "allocations a frame, steady frames:" "0" "${steady_alloc_runs[@]}"
line "level benchmark program (fps, own):" "-" "${bench_fps_runs[@]}"
exit 0
