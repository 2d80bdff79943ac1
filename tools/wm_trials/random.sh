#!/usr/bin/env bash
# A seeded random user of the program under metacity on a virtual X server (Xvfb), which prints
# whatever the program prints on its standard error: Qt's warnings, each with the calls it came
# from. The user opens windows through the menus by keys (a few ms or none between keys), opens
# and closes menus as fast as keys come, minimises, closes and activates windows through the
# window manager, clicks anywhere, types Tab, Space and Return, moves the main window and itself
# between two desktops and pauses; meanwhile metacity's own process is stopped and continued at
# random (as a machine too busy to schedule it would).
#
#   tools/wm_trials/random.sh PROGRAM [SEED] [SCALE]
#
# PROGRAM is the lingheng binary to try; SEED chooses the steps (random where none is given);
# SCALE is QT_SCALE_FACTOR (1 where none is given; the screen that many times larger). STEPS in
# the environment sets the number of steps (80). It prints one line, "seed=S scale=X lines=N
# alive=1" (alive=0: the program had ended, the main window closed by a step), and where the
# program printed anything, the steps taken and what it printed. A run stopped while metacity
# holds the server never ends: run it under timeout. Needs Xvfb, metacity, dbus-run-session,
# xdotool, wmctrl and xprop.
set -u
prog=${1:?usage: random.sh PROGRAM [SEED] [SCALE]}
seed=${2:-$RANDOM}; scale=${3:-1}; steps=${STEPS:-80}
RANDOM=$seed
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
width=$(awk -v s="$scale" 'BEGIN{printf "%d",1280*s+.5}'); height=$(awk -v s="$scale" 'BEGIN{printf "%d",1024*s+.5}')
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/d" 2>/dev/null &
xv=$!
while [ ! -s "$work/d" ]; do sleep 0.05; done
DISPLAY=:$(head -1 "$work/d")
export DISPLAY HOME=$work XDG_RUNTIME_DIR=$work/rt
mkdir -m 700 "$work/rt"
dbus-run-session -- metacity --sm-disable >"$work/wm.log" 2>&1 &
bus=$!
wmpid=
for _ in $(seq 100); do wmpid=$(pgrep -P $bus -x metacity) && break; sleep 0.05; done
# Until metacity has taken the screen.
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
QT_MESSAGE_PATTERN='%{category}: %{message} (from %{backtrace depth=14 separator=" < "})' \
  QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb "$prog" >/dev/null 2>"$work/err" &
pid=$!
main=
for _ in $(seq 100); do main=$(xdotool search --onlyvisible --class lingheng 2>/dev/null | head -1); [ -n "$main" ] && break; sleep 0.1; done
sleep 1
# Five openers through the menus: 普通螺纹, 螺纹分类, 锥角参数, and two more.
keys=("alt Right Down Right Return" "alt Right Down Right Down Return" "alt Right Right Down Down Return"
  "alt Right Right Down Return" "alt Down Down Return")
stopped=0; log=""
others() { xdotool search --onlyvisible --class lingheng 2>/dev/null | grep -v "^$main$"; }
pick() { local a; mapfile -t a < <(others); [ ${#a[@]} -gt 0 ] && echo "${a[$((RANDOM % ${#a[@]}))]}"; }
for ((i = 0; i < steps; i++)); do
  r=$((RANDOM % 20)); w=
  if [ $r -lt 6 ]; then
    k=$((RANDOM % 5)); [ $stopped = 0 ] && xdotool windowactivate "$main" 2>/dev/null
    # shellcheck disable=SC2086
    xdotool key --delay $((RANDOM % 3 * 6)) ${keys[$k]}; log+="o$k "
  elif [ $r -lt 7 ]; then xdotool key --delay 0 alt Down Escape Escape alt Right Down Escape Escape; log+="m "
  elif [ $r -lt 9 ]; then
    if [ $stopped = 0 ]; then kill -STOP "$wmpid"; stopped=1; log+="S "; else kill -CONT "$wmpid"; stopped=0; log+="C "; fi
  elif [ $r -lt 11 ]; then t=$((RANDOM % 6)); sleep 0.$t; log+="z$t "
  elif [ $r -lt 12 ]; then w=$(pick); [ -n "$w" ] && xdotool windowminimize "$w" 2>/dev/null; log+="n "
  elif [ $r -lt 13 ]; then w=$(pick); [ -n "$w" ] && wmctrl -i -c "$w" 2>/dev/null; log+="x "
  elif [ $r -lt 14 ]; then w=$(pick); [ -n "$w" ] && xdotool windowactivate "$w" 2>/dev/null; log+="a "
  elif [ $r -lt 16 ]; then
    xdotool mousemove $((RANDOM % width)) $((RANDOM % height)) click 1 2>/dev/null; log+="c "
  elif [ $r -lt 17 ]; then xdotool key --delay 5 Tab space Tab Return; log+="k "
  elif [ $r -lt 18 ]; then
    if [ $stopped = 0 ]; then w=$(wmctrl -l | awk '{print $1}' | shuf -n1); [ -n "$w" ] && wmctrl -i -a "$w" 2>/dev/null; fi; log+="A "
  else d=$((RANDOM % 2)); wmctrl -i -r "$main" -t $d; wmctrl -s $d; log+="d$d "; fi
  sleep 0.0$((RANDOM % 10))
done
[ $stopped = 1 ] && kill -CONT "$wmpid"
sleep 2
alive=1; kill -0 $pid 2>/dev/null || alive=0
kill $pid 2>/dev/null; wait $pid 2>/dev/null
kill "$wmpid" 2>/dev/null; sleep 0.3; kill $bus 2>/dev/null; kill $xv; wait $xv 2>/dev/null
n=$(grep -c . "$work/err")
echo "seed=$seed scale=$scale lines=$n alive=$alive"
if [ "$n" -gt 0 ]; then echo "$log"; sort "$work/err" | uniq -c | head -5; fi
