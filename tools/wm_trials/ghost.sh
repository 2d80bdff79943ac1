#!/usr/bin/env bash
# Measures how long a menu the program has closed stands on the screen once metacity maps it again,
# and whether the program paints its windows meanwhile. On a virtual X server (Xvfb, 1280x1024
# times QT_SCALE_FACTOR, the scale the program is given), metacity runs on a session bus of its own
# as the desktop check runs it; each run starts the program afresh, gives its main window the
# keyboard, stops metacity (kill -STOP of its own process, where it holds no grab), opens two
# windows through the main window's menus by keys (键公差 then 计量单位, the other way round in
# every second run), and continues metacity 0.3 s later; metacity, catching up, maps the closed
# 文件菜单 popup again. A watch (ghost_watch.cpp, at a real-time priority where it may have one)
# records on the X server's clock when each of the program's menus is mapped and unmapped, and when
# each of its other windows is painted (XDamage).
#
#   tools/wm_trials/ghost.sh [--runs N] [--load N] [--out DIR] [--trace] PROGRAM
#
# PROGRAM is the lingheng binary to measure. --load N keeps N busy loops running beside it for the
# whole session (as a loaded machine). --trace also loads ghost_trace.cpp into the program
# (LD_PRELOAD), which logs what its event loop does (run-N.trace, in ms of the machine's
# monotonic clock, of which the watch's log gives the X server's clock's offset). Everything is
# kept under --out (default: a new folder in /tmp): each run's watch log (run-N.log), and
# results.txt, a line a run:
#   run N ORDER load L: ghosts=K; MENU map=T unmap=T standing=MS paints=P [WINDOW@T ...]
# (T in ms after metacity was continued; the paints are those of the program's other windows while
# the menu stood), and a summary: the runs with a ghost, the shortest, median and longest time a
# ghost stood, and the runs in which the program painted a window while it stood.
# Needs Xvfb, metacity, dbus-run-session, xdotool, g++ and the xcb and xcb-damage headers
# (Debian packages xvfb, metacity, dbus-daemon, xdotool, g++, libxcb1-dev, libxcb-damage0-dev;
# for --trace qt6-base-dev).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

runs=10 load=0 out= trace=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --load) load=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --trace) trace=1; shift ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
program=$(realpath "${1:?usage: $0 [--runs N] [--load N] [--out DIR] [--trace] PROGRAM}")
[ -x "$program" ] || { echo "$program is not a program" >&2; exit 2; }
for tool in Xvfb metacity dbus-run-session xdotool g++ pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
out=${out:-$(mktemp -d /tmp/ghost.XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")
results=$out/results.txt
: >"$results"
scale=${QT_SCALE_FACTOR:-1}
screen_size=$(awk -v s="$scale" 'BEGIN { printf "%dx%dx24", 1280 * s + 0.5, 1024 * s + 0.5 }')

watch=$out/ghost_watch
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -Wall -Wextra -o "$watch" "$here/ghost_watch.cpp" $(pkg-config --cflags --libs xcb xcb-damage) ||
  exit 2
preload=
if [ -n "$trace" ]; then
  preload=$out/ghost_trace.so
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -Wall -Wextra -shared -fPIC -o "$preload" "$here/ghost_trace.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets xcb) || exit 2
fi
# The watch at a real-time priority, where this shell may give one: it reads the news as the X
# server sends it, however loaded the machine.
rt=()
chrt -f 10 true 2>/dev/null && rt=(chrt -f 10)

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid= bus= metacity_pid= prog_pid=
loads=()
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  if [ -n "$metacity_pid" ]; then
    kill "$metacity_pid" 2>/dev/null && kill -CONT "$metacity_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$bus" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$bus" 2>/dev/null && kill -KILL "$metacity_pid" 2>/dev/null
  fi
  for pid in "${loads[@]}"; do kill "$pid" 2>/dev/null; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- The watch: one per run, a coprocess answering one line per command.
w() {
  answer=
  echo "$*" >&"${W[1]}" || { answer="error: watch gone"; return 1; }
  IFS= read -r answer <&"${W[0]}" || answer="error: watch gone"
}

# --- The desktop.
Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp -r 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR=$work
# As tools/check-desktop.sh runs it: its own session bus, no compositor; its own process is the
# one stopped.
HOME=$work NO_AT_BRIDGE=1 dbus-run-session -- \
  sh -c 'echo $$ >"$1"; exec metacity --sm-disable --compositor=none' sh "$work/metacity.pid" \
  >"$out/metacity.log" 2>&1 &
bus=$!
for _ in $(seq 100); do [ -s "$work/metacity.pid" ] && break; sleep 0.1; done
[ -s "$work/metacity.pid" ] || { echo "metacity did not start" >&2; exit 2; }
metacity_pid=$(cat "$work/metacity.pid")
sleep 2
xdotool mousemove 0 0

for _ in $(seq "$load"); do
  ( exec sh -c 'while :; do :; done' ) &
  loads+=($!)
done

# Stops metacity where it holds neither the server nor the keyboard or the pointer grabbed, which
# would keep the keys from the program: else it is continued and stopped again a moment later.
stop_wm() {
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    kill -STOP "$metacity_pid"
    w free 300
    [ "$answer" = ok ] && return 0
    kill -CONT "$metacity_pid"
    sleep 0.5
  done
  return 1
}

# The main window's menus, by keys: 文件菜单, then 扩展查询 (螺纹公差), 销键公差, its 键公差;
# 文件菜单, then 帮助菜单 and 附录资料 (结构要素), down to 计量单位.
keys_path=(alt Down Right Down Right Down Return)
units_path=(alt Down Left Left Down Down Down Down Return)

for run in $(seq "$runs"); do
  coproc W { exec "${rt[@]}" "$watch" "$out/run-$run.log"; }
  env QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=disabled: ${preload:+LD_PRELOAD=$preload} \
    LH_GHOST_TRACE="$out/run-$run.trace" "$program" >"$out/run-$run.stderr" 2>&1 &
  prog_pid=$!
  line="run $run"
  w ready 30000
  if [[ $answer != ok* ]]; then
    echo "$line: the main window never appeared" | tee -a "$results"
  else
    main=${answer#ok }
    xdotool windowactivate --sync "$main" 2>/dev/null
    w quiet 500 10000
    if [ $((run % 2)) = 1 ]; then order="键公差,计量单位"; first=("${keys_path[@]}") second=("${units_path[@]}")
    else order="计量单位,键公差"; first=("${units_path[@]}") second=("${keys_path[@]}"); fi
    w count
    made=$answer
    if ! stop_wm; then
      echo "$line: metacity held a grab each time it was stopped" | tee -a "$results"
    else
      # Each window opened once the last is made (the program has handled the keys that open it),
      # as the desktop check does; metacity continued 0.3 s after the second.
      xdotool key --delay 12 "${first[@]}"
      w created $((made + 1)) 15000
      ok1=$answer
      xdotool key --delay 12 "${second[@]}"
      w created $((made + 2)) 15000
      ok2=$answer
      sleep 0.3
      w mark continued
      kill -CONT "$metacity_pid"
      w quiet 2000 30000
      w report
      loadavg=$(cut -d' ' -f1 /proc/loadavg)
      [ "$ok1" = ok ] && [ "$ok2" = ok ] || answer="(not both windows made: $ok1 $ok2) $answer"
      echo "$line $order load $loadavg: $answer" | tee -a "$results"
    fi
  fi
  kill "$prog_pid" 2>/dev/null
  wait "$prog_pid" 2>/dev/null
  prog_pid=
  echo quit >&"${W[1]}"
  wait "$W_PID" 2>/dev/null
done

# The summary: of the runs with a ghost, how long the ghosts stood (the longest in each run), and
# in how many the program painted a window while one stood.
per_run=$(awk '
  /ghosts=[1-9]/ {
    worst = -1; painted = 0; left = 0
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^standing=/) { v = substr($i, 10); if (v == "-") left = 1; else if (v + 0 > worst) worst = v + 0 }
      if ($i ~ /^paints=[1-9]/) painted = 1
    }
    print (left ? "left" : worst), painted
  }
  /ghosts=0/ { print "none", 0 }' "$results")
times=$(awk '$1 ~ /^[0-9]+$/ { print $1 }' <<<"$per_run" | sort -n)
[ -n "$times" ] || times=-
with=$(awk '$1 != "none"' <<<"$per_run" | grep -c .)
{
  printf 'summary: %d runs with a ghost, %d without; ' "$with" "$(awk '$1 == "none"' <<<"$per_run" | grep -c .)"
  awk '$1 != "-" { t[++n] = $1 } END {
         NR = n
         if (NR == 0) { printf "standing (ms) -; "; exit }
         printf "standing (ms) min %d median %s max %d; ", t[1], NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2, t[NR]
       }' <<<"$times"
  printf 'left standing in %d; the program painted a window while one stood in %d of %d\n' \
    "$(awk '$1 == "left"' <<<"$per_run" | grep -c .)" "$(awk '$2 == 1' <<<"$per_run" | grep -c .)" "$with"
} | tee -a "$results"
