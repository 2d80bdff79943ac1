#!/usr/bin/env bash
# Measures what the user sees where a window of the program stood as it is hidden, under real
# window managers slowed: each runs through slow_proxy.cpp, which hands it every event and reply of
# the X server DELAY ms late, once it has started (the program and the watchers speak to the X
# server at full speed). On Xvfb 1280x1024 (black root), no compositor; at QT_SCALE_FACTOR, which
# the program is given as it is here, a screen that many times larger.
#
#   tools/wm_trials/veil.sh [--runs N] [--jobs N] [--delay MS] [--name NAME] [--out DIR] PROGRAM [WM[,WM...]] [KIND[,KIND]]
#
# WM: openbox twm xfwm4 marco metacity mutter kwin_x11 (default: all of them). KIND:
#   veiled   A (普通螺纹) opened, and the moment it is viewable, B (螺纹分类, which stands where A
#            stands) opened through the main window's menus by keys: A is hidden while its map's
#            question is unanswered
#   settled  the same with A hidden once the window manager has caught up after showing it (its
#            question answered)
# Before each, A and B are each opened and left until the window manager has caught up (it has
# mapped a probe window of the recorder's), and their pictures taken where A stands.
# Each run prints one line, in ms after the hide (veil_watch.cpp): the last moment A's picture
# showed there, the last moment pixels of the menus just closed showed there ("none"), when A's
# frame was last on the screen, when A was unmapped, and when B was first viewable, and about how
# long (in 0.1 s steps) A held the keyboard in the 3 s after the hide. A run where A was unmapped
# at the hide (withdrawn=0) hid it after its question was answered. Each run starts the program
# afresh on a new desktop; --jobs runs run side by side (1), on displays from $VEIL_DISPLAY_BASE
# (100) up. NAME names the build in each line (default: its checkout's folder). Needs Xvfb,
# xdotool, g++, the xcb headers, dbus-run-session and the window managers.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

runs=3
jobs=1
name=
delay=100
out=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --name) name=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d'; exit 0 ;;
    *) break ;;
  esac
done
program=$(realpath "${1:?usage: $0 [--runs N] [--delay MS] [--out DIR] PROGRAM [WM,...] [KIND,...]}")
IFS=, read -ra wms <<<"${2:-openbox,twm,xfwm4,marco,metacity,mutter,kwin_x11}"
IFS=, read -ra kinds <<<"${3:-veiled,settled}"
scale=${QT_SCALE_FACTOR:-1}
width=$(awk -v s="$scale" 'BEGIN { printf "%d", 1280 * s + 0.5 }')
height=$(awk -v s="$scale" 'BEGIN { printf "%d", 1024 * s + 0.5 }')
out=${out:-$(mktemp -d /tmp/veil_trials.XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")

build() {
  local name=$1
  shift
  if [ ! -x "$out/$name" ] || [ "$here/$name.cpp" -nt "$out/$name" ]; then
    g++ -std=c++20 -O2 -Wall -Wextra -o "$out/$name" "$here/$name.cpp" "$@" || exit 2
  fi
}
# shellcheck disable=SC2046
build recorder $(pkg-config --cflags --libs xcb)
# shellcheck disable=SC2046
build veil_watch $(pkg-config --cflags --libs xcb)
build slow_proxy

work=$(mktemp -d)
xvfb_pid= proxy_pid= wm_pid= prog_pid=
stop_all() {
  [ -n "$prog_pid" ] && { kill "$prog_pid" 2>/dev/null; wait "$prog_pid" 2>/dev/null; }
  [ -n "$wm_pid" ] && { kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; }
  [ -n "$proxy_pid" ] && { kill "$proxy_pid" 2>/dev/null; wait "$proxy_pid" 2>/dev/null; }
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  prog_pid= wm_pid= proxy_pid= xvfb_pid=
}
trap 'stop_all; rm -rf "$work"' EXIT

rec() {
  echo "$*" >&"${REC[1]}"
  IFS= read -r answer <&"${REC[0]}"
}
watch() {
  echo "$*" >&"${WATCH[1]}"
  IFS= read -r answer <&"${WATCH[0]}"
}
free_display() {
  local n=$1
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

one_run() {
  local wm=$1 kind=$2 base=$3
  local x proxy
  x=$(free_display "$base_display")
  Xvfb ":$x" -screen 0 "${width}x${height}x24" -br -nolisten tcp >"$base.xvfb" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$x" ] && break; sleep 0.05; done
  proxy=$(free_display $((x + 1)))
  "$out/slow_proxy" "$proxy" "$x" "$delay" >/dev/null 2>&1 &
  proxy_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$proxy" ] && break; sleep 0.05; done
  export DISPLAY=":$x" XDG_RUNTIME_DIR=$work
  rm -rf "$work/home"
  mkdir -p "$work/home"
  case "$wm" in
    openbox) DISPLAY=":$proxy" HOME=$work/home openbox --sm-disable --config-file "$here/../desktop_check/openbox.xml" &>"$base.wm" & ;;
    twm) DISPLAY=":$proxy" HOME=$work/home twm -f "$here/../desktop_check/twmrc" &>"$base.wm" & ;;
    xfwm4) DISPLAY=":$proxy" HOME=$work/home dbus-run-session -- xfwm4 --compositor=off &>"$base.wm" & ;;
    metacity|marco) DISPLAY=":$proxy" HOME=$work/home "$wm" --sm-disable --no-composite &>"$base.wm" & ;;
    mutter) DISPLAY=":$proxy" HOME=$work/home dbus-run-session -- mutter --x11 --sm-disable &>"$base.wm" & ;;
    kwin_x11) DISPLAY=":$proxy" HOME=$work/home KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb dbus-run-session -- kwin_x11 &>"$base.wm" & ;;
    *) echo "unknown window manager $wm" >&2; return 1 ;;
  esac
  wm_pid=$!
  coproc REC { exec "$out/recorder" "$base.rec"; }
  rec wm 20000
  [[ $answer == ok* ]] || { echo "no window manager: $answer"; return 1; }
  sleep 2
  # Slowed from now on.
  kill -USR1 "$proxy_pid"
  coproc WATCH { exec "$out/veil_watch"; }
  rec expect main
  QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>"$base.stderr" &
  prog_pid=$!
  rec wait main:viewable,main:normal 90000
  [[ $answer == ok* ]] || { echo "the main window never appeared: $answer"; return 1; }
  rec id main
  local main=$answer
  xdotool mousemove $((width - 1)) $((height - 1))
  local keysA="alt Right Down Right Return" keysB="alt Right Down Right Down Return"
  rec expect A
  xdotool windowfocus "$main" key --delay 12 $keysA
  rec wait A:viewable 90000
  rec probe 90000
  rec id A
  local a=$answer
  watch ref A "$a"
  rec expect B
  xdotool windowfocus "$main" key --delay 12 $keysB
  rec wait B:viewable,A:hidden 90000
  rec probe 90000
  rec id B
  local b=$answer
  watch ref B "$b"
  # (The program may make A anew as it shows it again: the recorder names the new window A.)
  rec opening A
  xdotool windowfocus "$main" key --delay 12 $keysA
  rec wait A:viewable 90000
  [[ $answer == ok* ]] || { echo "A not shown again: $answer"; return 1; }
  rec id A
  a=$answer
  if [ "$kind" = settled ]; then
    rec probe 90000
  else
    # Whatever focuses A at its map (Qt itself, where the window manager takes no requests to
    # activate a window; openbox, late) does so before its question is answered: the keys go to
    # the main window once it has (within 0.3 s, under openbox 1.5 s; at once under xfwm4, which
    # answers within 0.3 s and focuses nothing at its map), while A's question is still on its
    # way. (Keys sent to the main window's own X window reach no menu of Qt's.)
    local focus_ms
    case $wm in openbox) focus_ms=1500 ;; xfwm4) focus_ms=0 ;; *) focus_ms=300 ;; esac
    local until=$(($(date +%s%N) / 1000000 + focus_ms))
    while [ $(($(date +%s%N) / 1000000)) -lt "$until" ]; do
      rec focus
      [ "$answer" = A ] && break
      sleep 0.01
    done
  fi
  echo "watch $a $b 60000 ${shot_ms:-1000} $base.ppm" >&"${WATCH[1]}"
  IFS= read -r answer <&"${WATCH[0]}"
  rec opening B
  xdotool windowfocus "$main" key --delay 12 $keysB
  echo hide >&"${WATCH[1]}"
  # Where the keyboard is over the next 3 s: how long A holds it.
  local held=0 focus_at
  for _ in $(seq 30); do
    rec focus
    [ "$answer" = A ] && held=$((held + 100))
    sleep 0.1
  done
  IFS= read -r answer <&"${WATCH[0]}"
  echo "$answer focusA~${held}"
  echo quit >&"${WATCH[1]}"
  echo quit >&"${REC[1]}"
  [ -s "$base.stderr" ] && echo "  stderr: $(head -c 300 "$base.stderr")"
  return 0
}

results=$out/results.txt
# Each job on displays of its own: 100 + 5 * its number and up, and in a folder of its own.
job=0
for wm in "${wms[@]}"; do
  for kind in "${kinds[@]}"; do
    for run in $(seq "$runs"); do
      while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
      (
        base_display=$((${VEIL_DISPLAY_BASE:-100} + 5 * job))
        work=$work/$job
        mkdir -p "$work"
        chmod 700 "$work"
        line=$(one_run "$wm" "$kind" "$out/$wm-$kind-$run"; stop_all)
        printf '%-9s %-8s %s %s\n' "$wm" "$kind" "${name:-$(basename "$(dirname "$(dirname "$program")")")}" "$line" | tee -a "$results"
      ) &
      job=$((job + 1))
    done
  done
done
wait
