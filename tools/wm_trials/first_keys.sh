#!/usr/bin/env bash
# Tries where keys typed the moment the program's main window is on the screen go: the program
# started on Xvfb 1280x1024 under openbox, and the moment its main window is viewable the user
# types Alt, Down, Up, Return (文件菜单 > 退出程序, its last entry) with xdotool. openbox runs
# through slow_proxy.cpp, which hands it every event and reply of the X server DELAY ms late once it
# has started, as a busy machine delays it (0, the default: at its own speed).
#
#   tools/wm_trials/first_keys.sh [--runs N] [--jobs N] [--delay MS] [--limit S] [--out DIR] PROGRAM
#
# Each round prints one line: "ended" where the program ended within LIMIT s (default 60; a
# ThreadSanitizer build ends in a few), else "idle"; the window the X server named for each key
# (main, or the id of another client's window: openbox's own, which holds the keyboard while no
# window has it; keys typed once the program's menu holds the keyboard grabbed go to the program
# alone, and are not listed); and, in ms after openbox mapped the main window, when it gave it the
# keyboard and when the first key was typed (from slow_proxy's log of openbox's requests and the key watch's log,
# key_watch.cpp). Everything is kept under --out (default: a new folder in /tmp), with results.txt.
# Needs Xvfb, openbox, xdotool, g++ and the xcb headers.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

runs=6
jobs=1
delay=0
limit=60
out=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    --limit) limit=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d'; exit 0 ;;
    *) break ;;
  esac
done
program=$(realpath "${1:?usage: $0 [--runs N] [--jobs N] [--delay MS] [--limit S] [--out DIR] PROGRAM}")
[ -x "$program" ] || { echo "$program is not a program" >&2; exit 2; }
out=${out:-$(mktemp -d /tmp/first_keys.XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")
for tool in Xvfb openbox xdotool g++ pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
build() {
  local tool=$1
  shift
  if [ ! -x "$out/$tool" ] || [ "$here/$tool.cpp" -nt "$out/$tool" ]; then
    g++ -std=c++20 -O2 -Wall -Wextra -o "$out/$tool" "$here/$tool.cpp" "$@" || exit 2
  fi
}
# shellcheck disable=SC2046
build recorder $(pkg-config --cflags --libs xcb)
# shellcheck disable=SC2046
build key_watch $(pkg-config --cflags --libs xcb)
build slow_proxy

# One round; prints its line.
one_round() {
  local base=$1 work x proxy xvfb wm proxy_pid prog _
  work=$(mktemp -d)
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -br -nolisten tcp 3>"$work/display" >"$base.xvfb" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  x=$(head -n1 "$work/display")
  export DISPLAY=":$x" XDG_RUNTIME_DIR=$work
  proxy=$((x + 500))
  "$out/slow_proxy" "$proxy" "$x" "$delay" "$base.proxy" >/dev/null 2>&1 &
  proxy_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$proxy" ] && break; sleep 0.05; done
  DISPLAY=":$proxy" HOME=$work openbox --sm-disable --config-file "$here/../desktop_check/openbox.xml" &>"$base.wm" &
  wm=$!
  coproc REC { exec "$out/recorder" "$base.rec"; }
  # (Bash warns of a second coprocess, and runs it.)
  { coproc KW { exec "$out/key_watch" "$base.keys"; }; } 2>/dev/null
  rec() {
    echo "$*" >&"${REC[1]}"
    IFS= read -r answer <&"${REC[0]}"
  }
  kw() {
    echo "$*" >&"${KW[1]}"
    IFS= read -r said <&"${KW[0]}"
  }
  local line
  rec wm 30000
  for _ in 1 2 3 4 5; do
    rec probe 3000
    [[ $answer == ok* ]] && break
  done
  if [[ $answer != ok* ]]; then
    line="unjudged: openbox maps no window"
  else
    kill -USR1 "$proxy_pid"
    rec expect main
    QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>"$base.stderr" &
    prog=$!
    rec wait main:viewable 200000
    if [[ $answer != ok* ]]; then
      line="unjudged: the main window never appeared"
    else
      xdotool key alt Down Up Return
      rec id main
      local main=$answer named=() k
      local ended=idle
      for _ in $(seq $((limit * 10))); do
        kill -0 "$prog" 2>/dev/null || { ended=ended; break; }
        sleep 0.1
      done
      kw keys
      for k in ${said#* }; do
        [ "$said" = 0 ] && break
        if [ "${k#*@}" = "$main" ]; then named+=(main); else named+=("${k#*@}"); fi
      done
      # The times: openbox's map of the main window and its focus, the first key.
      local origin mapped focused first
      origin=$(awk '$2 == "clock" {print $3; exit}' "$base.keys")
      mapped=$(awk -v w="$main" '$3 == "MapWindow" && $4 == w {print $1; exit}' "$base.proxy")
      focused=$(awk -v w="$main" '$3 == "SetInputFocus" && $4 == w {print $1; exit}' "$base.proxy")
      first=$(awk -v o="$origin" '$2 == "key" && $3 == "press" {print $1 + o; exit}' "$base.keys")
      line="$ended keys_to=$(IFS=,; echo "${named[*]}") focus_after_map=$((${focused:-0} - ${mapped:-0})) ms"
      line+=" first_key_after_map=$((${first:-0} - ${mapped:-0})) ms"
      [ "$ended" = idle ] && kill "$prog" 2>/dev/null
      wait "$prog" 2>/dev/null
    fi
  fi
  echo quit >&"${REC[1]}"
  echo quit >&"${KW[1]}"
  kill "$wm" "$proxy_pid" 2>/dev/null
  wait "$wm" "$proxy_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
  echo "$line"
}

results=$out/results.txt
for run in $(seq "$runs"); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  (
    line=$(one_round "$out/round-$run")
    printf 'delay=%s #%-2s %s\n' "$delay" "$run" "$line" | tee -a "$results"
  ) &
done
wait
echo
awk '{ n++ } $3 == "ended" { e++ } $3 == "idle" { i++ } END { printf "%d rounds: %d ended, %d idle, %d unjudged\n", n, e, i, n - e - i }' "$results"
