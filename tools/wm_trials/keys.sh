#!/usr/bin/env bash
# Tries where the user's keys land while the program hides a window and shows another under real
# window managers, at their own speed, stopped (kill -STOP of the window manager's own process) and
# continued, or slowed (slow_proxy.cpp: every event and reply of the X server handed to it DELAY ms
# late). Input is real (xdotool): the menus walked with keys, clicks and typing. On Xvfb 1280x1024
# (black root), no compositor; at QT_SCALE_FACTOR, which the program is given as it is here, a
# screen that many times larger.
#
#   tools/wm_trials/keys.sh [--runs N] [--jobs N] [--modes M[,M...]] [--delay MS] [--tries N]
#                           [--name NAME] [--out DIR] PROGRAM [WM[,WM...]] [KIND[,KIND]]
#
# WM: openbox twm xfwm4 mutter kwin_x11 metacity marco (default: all of them). MODE: own, stopped,
# slowed (default: all three). DELAY: the slowed window manager's delay (default 100 ms; 300 for
# twm and marco, which answer a question only after handling much more). KIND:
#   field   A (普通螺纹) opened by keys; the moment it is viewable, B (螺纹分类, which stands where A
#           stands) opened by keys through the main window's menus, which hides A (veiled where its
#           map's question is unanswered), and at once the user clicks where the main window's
#           基本尺寸 box stands (under A) and types "25": the keys go to the main window's box,
#           whole, and to no other window; but for keys the X server gives B, which stands there
#           once on the screen (the click reaching it, or the window manager giving it the
#           keyboard at its map), which may go to B's box
#   button  A opened by keys; the moment it is viewable, the user clicks its own button
#           转到[螺纹分类], which hides A and shows B, and types "789" at once: no key lands in the
#           main window (a window in the background) nor in A; they land in B or nowhere
#   away    C (锥角参数, which stands over the main window) opened by keys, given the keyboard and
#           moved aside (as the user drags it); the user clicks the main window's 基本尺寸 box (a
#           window of the program's that does not hold the keyboard) and types "12" at once: the
#           keys belong in the main window's box; keys in C's box went to the window the user
#           left (where the window manager holds the click, the program has not seen it when the
#           keys come, and the X server gives them to C)
# Under a stopped window manager the window manager is stopped as A is viewable (for away, once C
# holds the keyboard), and continued once the program has handled the user's input (a click the
# window manager holds grabbed waits for it); slowed, it is slowed once the windows have been shown
# once (a first showing takes xfwm4 a minute and a half slowed).
#
# Where a key landed is read from the program's windows themselves, before and after the round:
# each window's focused box is given the keyboard (xdotool windowfocus) and Ctrl+A, and the text it
# selects is read from the X server (PRIMARY, key_watch.cpp); what a box gained in the round is
# what the user's keys put there (A, hidden at the end, is opened again to be read). A key found
# in no box is lost. Which window the X server named for each key, the changes of the keyboard's
# focus, and whether A was veiled (the program made a cover in it) are told too (key_watch.cpp);
# what the program has done with the user's input is waited for by pinging it twice (_NET_WM_PING),
# the window manager by a probe window of the recorder's (recorder.cpp), never a fixed time.
# A round left unjudgeable (the menu walk's keys reached no menu, a window never shown within
# 200 s, a text unread) is made again, on a new desktop, TRIES times at most (3), and counted as
# made again; one whose end state is wrong (B not viewable or A still viewable after the window
# manager caught up) fails.
#
# Each round prints one line: window manager, scale, mode, kind, OK or FAIL, what each window's box
# gained, keys misplaced and lost, whether A was veiled, the windows the X server named for the
# keys; and the program's standard error, which must stay empty (anything printed fails the
# round). A table sums the rounds up at the end. Everything is kept under --out (default: a new
# folder in /tmp): the recorder's and key watch's logs of every round, the program's stderr, and
# results.txt. --jobs runs rounds side by side (1), each on a display of its own.
# Needs Xvfb, xdotool, g++, the xcb headers, dbus-run-session and the window managers.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

runs=3
jobs=1
modes=own,stopped,slowed
delay=
tries=3
name=
out=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --modes) modes=$2; shift 2 ;;
    --delay) delay=$2; shift 2 ;;
    --tries) tries=$2; shift 2 ;;
    --name) name=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d'; exit 0 ;;
    *) break ;;
  esac
done
program=$(realpath "${1:?usage: $0 [--runs N] [--jobs N] [--modes M,...] [--delay MS] PROGRAM [WM,...] [KIND,...]}")
[ -x "$program" ] || { echo "$program is not a program" >&2; exit 2; }
IFS=, read -ra wms <<<"${2:-openbox,twm,xfwm4,mutter,kwin_x11,metacity,marco}"
IFS=, read -ra kinds <<<"${3:-field,button,away}"
IFS=, read -ra mode_list <<<"$modes"
name=${name:-$(basename "$(dirname "$(dirname "$program")")")}
scale=${QT_SCALE_FACTOR:-1}
width=$(awk -v s="$scale" 'BEGIN { printf "%d", 1280 * s + 0.5 }')
height=$(awk -v s="$scale" 'BEGIN { printf "%d", 1024 * s + 0.5 }')
out=${out:-$(mktemp -d /tmp/key_trials.XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")
for tool in Xvfb xdotool g++ pkg-config dbus-run-session; do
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

# --- One round's desktop: Xvfb, the slow proxy where slowed, the window manager, the watchers.
xvfb_pid= proxy_pid= wm_pid= wm_top_pid= prog_pid=
stop_all() {
  [ -n "$prog_pid" ] && { kill "$prog_pid" 2>/dev/null; wait "$prog_pid" 2>/dev/null; }
  if [ -n "$wm_pid" ]; then
    kill -CONT "$wm_pid" 2>/dev/null
    kill "$wm_pid" 2>/dev/null
  fi
  [ -n "$wm_top_pid" ] && { kill "$wm_top_pid" 2>/dev/null; wait "$wm_top_pid" 2>/dev/null; }
  [ -n "$wm_pid" ] && wait "$wm_pid" 2>/dev/null
  [ -n "$proxy_pid" ] && { kill "$proxy_pid" 2>/dev/null; wait "$proxy_pid" 2>/dev/null; }
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; }
  prog_pid= wm_pid= wm_top_pid= proxy_pid= xvfb_pid=
}

rec() {
  answer=
  echo "$*" >&"${REC[1]}" || { answer="error: recorder gone"; return 1; }
  IFS= read -r answer <&"${REC[0]}" || answer="error: recorder gone"
}
kw() {
  said=
  echo "$*" >&"${KW[1]}" || { said="error: key watch gone"; return 1; }
  IFS= read -r said <&"${KW[0]}" || said="error: key watch gone"
}
wait_socket() {
  local _
  for _ in $(seq 200); do [ -e "/tmp/.X11-unix/X$1" ] && return 0; sleep 0.05; done
  return 1
}

# Starts the window manager on display :$1; sets wm_pid to its own process (the one stopped) and
# wm_top_pid to the session bus mutter, kwin_x11 and xfwm4 run on.
start_wm() {
  local wm=$1 display=$2 log=$3
  wm_top_pid=
  case "$wm" in
    openbox) DISPLAY=":$display" HOME=$work/home openbox --sm-disable --config-file "$here/../desktop_check/openbox.xml" &>"$log" &
      wm_pid=$! ;;
    twm) DISPLAY=":$display" HOME=$work/home twm -f "$here/../desktop_check/twmrc" &>"$log" &
      wm_pid=$! ;;
    metacity|marco) DISPLAY=":$display" HOME=$work/home "$wm" --sm-disable --no-composite &>"$log" &
      wm_pid=$! ;;
    xfwm4|mutter|kwin_x11)
      if [ "$wm" = xfwm4 ]; then
        DISPLAY=":$display" HOME=$work/home dbus-run-session -- xfwm4 --compositor=off &>"$log" &
      elif [ "$wm" = mutter ]; then
        DISPLAY=":$display" HOME=$work/home dbus-run-session -- mutter --x11 --sm-disable &>"$log" &
      else
        DISPLAY=":$display" HOME=$work/home KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb dbus-run-session -- kwin_x11 &>"$log" &
      fi
      wm_top_pid=$!
      wm_pid=
      local _
      for _ in $(seq 200); do
        wm_pid=$(pgrep -P "$wm_top_pid" -x "$wm" | head -n1)
        [ -n "$wm_pid" ] && break
        sleep 0.05
      done
      [ -n "$wm_pid" ] || return 1 ;;
    *) echo "unknown window manager $wm" >&2; return 1 ;;
  esac
}

# Stops the window manager where it holds neither the server nor the keyboard or pointer grabbed
# (stopped so, it would keep every key from the program and the watchers' questions from the
# server until continued): else it is continued, and stopped again once it has answered a probe.
wm_stop() {
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    kill -STOP "$wm_pid"
    echo "free 300" >&"${REC[1]}"
    if IFS= read -t 2 -r answer <&"${REC[0]}"; then
      [ "$answer" = ok ] && return 0
      kill -CONT "$wm_pid"
    else
      kill -CONT "$wm_pid"
      IFS= read -r answer <&"${REC[0]}"
    fi
    rec mark "stopped while $answer: continued (attempt $attempt)"
    rec probe 5000
  done
  return 1
}

# The keys from the main window's menu bar to each window's entry (as run.sh walks them).
keys_A="alt Right Down Right Return"
keys_B="alt Right Down Right Down Return"
keys_C="alt Right Right Down Down Return"

# Opens window $1 (A, B or C) through the main window's menus and waits until it is viewable and
# the window manager has caught up; false, with why, where the keys reached no menu (the walk is
# made again, twice at most) or it was not shown within 200 s.
open_settled() {
  local which=$1 keys attempt shown
  case "$which" in
    A) keys=$keys_A ;;
    B) keys=$keys_B ;;
    *) keys=$keys_C ;;
  esac
  rec opening "$which"
  for attempt in 1 2 3; do
    rec popups
    shown=${answer%% *}
    # shellcheck disable=SC2086
    xdotool windowfocus "$main" key --delay 12 $keys
    rec wait "shown>=$((shown + 1)),menus=0" 3000
    [[ $answer == ok* ]] && break
  done
  [[ $answer == ok* ]] || { why="the keys for $which reached no menu"; return 1; }
  rec wait "$which:viewable" 200000
  [[ $answer == ok* ]] || { why="$which not shown: $answer"; return 1; }
  rec probe 200000
  [[ $answer == ok* ]] || { why="the window manager did not catch up after showing $which"; return 1; }
}

# The program has handled the input the X server gave it so far: asked twice.
handled() {
  kw ping "$main" 20000 && [[ $said == ok* ]] && kw ping "$main" 20000 && [[ $said == ok* ]]
}

# The text of the focused box of window $1 (its id), as Ctrl+A selects it ("" where nothing is
# selected: an empty box, or a focused button); false where unread.
text_of() {
  local w=$1
  kw select-none
  [ "$said" = ok ] || return 1
  xdotool windowfocus "$w" key ctrl+a 2>/dev/null || return 1
  kw ping "$w" 20000 && [[ $said == ok* ]] && kw ping "$w" 20000 && [[ $said == ok* ]] || return 1
  kw primary 5000
  case "$said" in
    "text "*) text=${said#text } ;;
    none) text= ;;
    *) return 1 ;;
  esac
}

# What a box gained: the text after, less the text before where it begins so; else all of it,
# marked.
gained() {
  if [ "${2#"$1"}" != "$2" ] || [ -z "$1" ]; then
    echo "${2#"$1"}"
  else
    echo "(was \"$1\")$2"
  fi
}

# The digits of a gain: the keys typed that landed there.
digits() { local d=${1//[^0-9]/}; echo "${#d}"; }

# The label of a window the X server named for a key.
label_of() {
  case "$1" in
    "$main") echo main ;;
    "$a") echo A ;;
    "$b") echo B ;;
    "$c") echo C ;;
    *) echo "$1" ;;
  esac
}

# Sets tx and ty to a point of the main window's 基本尺寸 box, in the X server's pixels (Text1,
# 360 and 680 twips into the client area below the menu bar, 880 x 315: 400 twips from the left,
# half way down; the menu bar is what the client area has above the form's 7365 twips), and mx, my
# to the main window's top left.
text1_point() {
  local mw mh menu
  read -r mx my mw mh < <(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
  menu=$(awk -v h="$mh" -v s="$scale" 'BEGIN { printf "%d", h - 7365 * s / 15 }')
  tx=$(awk -v x="$mx" -v s="$scale" 'BEGIN { printf "%d", x + 400 / 15 * s }')
  ty=$(awk -v y="$my" -v m="$menu" -v s="$scale" 'BEGIN { printf "%d", y + m + (680 + 315 / 2) / 15 * s }')
}

# The away round, once the main window is up: C opened and holding the keyboard, then the user's
# click in the main window's 基本尺寸 box and "12" typed at once. Prints as one_round does.
away_round() {
  local typed=12 mx my tx ty
  rec expect C
  open_settled C || { echo "again: $why"; return; }
  rec id C
  c=$answer
  text_of "$main" || { echo "again: the main window's box unread"; return; }
  local m0=$text
  # (Read last, C keeps the keyboard its box was read with.)
  text_of "$c" || { echo "again: C's box unread"; return; }
  local c0=$text
  # C stands over the main window: the user drags it aside, so that the main window's 基本尺寸
  # box shows; the box stands clear of C's frame once the window manager has moved it.
  text1_point
  xdotool windowmove "$c" "$(awk -v x="$mx" -v s="$scale" 'BEGIN { printf "%d", x + 100 * s }')" "$my"
  rec probe 200000
  [[ $answer == ok* ]] || { echo "again: the window manager did not catch up after C was moved"; return; }
  kw focus
  [ "$said" = "$c" ] || { echo "again: C does not hold the keyboard ($said)"; return; }
  kw within "$c"
  local fx fy fw fh
  read -r fx fy fw fh < <(xwininfo -id "$said" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}')
  if [ "$tx" -ge "$fx" ] && [ "$tx" -lt $((fx + fw)) ] && [ "$ty" -ge "$fy" ] && [ "$ty" -lt $((fy + fh)) ]; then
    echo "again: C's frame ${fw}x${fh}+${fx}+${fy} covers the main window's 基本尺寸 box at $tx,$ty"
    return
  fi

  [ "$mode" = slowed ] && kill -USR1 "$proxy_pid"
  if [ "$mode" = stopped ]; then
    wm_stop || { echo "again: the window manager could not be stopped free"; return; }
  fi
  kw keys
  rec mark "the user's input"
  kw mark "the user's input"
  xdotool mousemove "$tx" "$ty" click 1 key --delay 12 1 2
  handled || { [ "$mode" = stopped ] && kill -CONT "$wm_pid"; echo "again: the program did not answer"; return; }
  [ "$mode" = stopped ] && kill -CONT "$wm_pid"
  rec probe 200000
  [[ $answer == ok* ]] || { echo "again: the window manager did not catch up"; return; }
  handled || { echo "again: the program did not answer"; return; }
  kw keys
  local named=() k
  for k in ${said#* }; do
    [ "$said" = 0 ] && break
    [ "${k%@*}" -ge 10 ] && [ "${k%@*}" -le 19 ] && named+=("$(label_of "${k#*@}")")
  done
  text_of "$main" || { echo "again: the main window's box unread after"; return; }
  local m1=$text
  text_of "$c" || { echo "again: C's box unread after"; return; }
  local c1=$text
  local gm gc landed misplaced lost status=OK
  gm=$(gained "$m0" "$m1")
  gc=$(gained "$c0" "$c1")
  landed=$(digits "$gm")
  misplaced=$(digits "$gc")
  lost=$((${#typed} - landed - misplaced))
  [ "$lost" -lt 0 ] && lost=0
  [ "$landed" -eq "${#typed}" ] && [ "$misplaced" -eq 0 ] || status=FAIL
  [ -s "$base.stderr" ] && status=FAIL
  echo "result: $status main+\"$gm\" C+\"$gc\" misplaced=$misplaced lost=$lost veiled=no" \
    "keys_to=$(IFS=,; echo "${named[*]}")"
}

# One round; prints its line's fields after "result:", or "again: WHY" where it is unjudgeable.
one_round() {
  local wm=$1 mode=$2 kind=$3 base=$4 x proxy wm_display _
  why= a= b= c=
  # (The X server chooses a free display itself: rounds run side by side.)
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -br -nolisten tcp 3>"$work/display" >"$base.xvfb" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  x=$(head -n1 "$work/display")
  [ -n "$x" ] && wait_socket "$x" || { echo "again: no X server"; return; }
  wm_display=$x
  if [ "$mode" = slowed ]; then
    # (Its own display's number follows from the server's, which no other round has.)
    proxy=$((x + 500))
    "$out/slow_proxy" "$proxy" "$x" "$wm_delay" >/dev/null 2>&1 &
    proxy_pid=$!
    wait_socket "$proxy" || { echo "again: no slow proxy"; return; }
    wm_display=$proxy
  fi
  export DISPLAY=":$x" XDG_RUNTIME_DIR=$work
  rm -rf "$work/home"
  mkdir -p "$work/home"
  start_wm "$wm" "$wm_display" "$base.wm" || { echo "again: $wm did not start"; return; }
  coproc REC { exec "$out/recorder" "$base.rec"; }
  # (Bash warns of a second coprocess, and runs it.)
  { coproc KW { exec "$out/key_watch" "$base.keys"; }; } 2>/dev/null
  rec wm 30000
  [[ $answer == ok* ]] || { echo "again: no window manager"; return; }
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    rec probe 3000
    [[ $answer == ok* ]] && break
  done
  [[ $answer == ok* ]] || { echo "again: the window manager maps no window"; return; }
  # The pointer in a corner where no window stands, so that a window manager whose focus follows
  # the pointer leaves the keyboard where it is put.
  xdotool mousemove $((width - 1)) $((height - 1))
  rec expect main
  QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>"$base.stderr" &
  prog_pid=$!
  rec wait main:viewable,main:normal 200000
  [[ $answer == ok* ]] || { echo "again: the main window never appeared: $answer"; return; }
  rec id main
  main=$answer
  if [ "$kind" = away ]; then
    away_round
    return
  fi
  rec expect A
  open_settled A || { echo "again: $why"; return; }
  rec id A
  a=$answer
  text_of "$a" || { echo "again: A's box unread"; return; }
  local a0=$text
  rec expect B
  open_settled B || { echo "again: $why"; return; }
  rec id B
  b=$answer
  text_of "$b" || { echo "again: B's box unread"; return; }
  local b0=$text
  text_of "$main" || { echo "again: the main window's box unread"; return; }
  local m0=$text
  # Where the user clicks, in the X server's pixels: the main window's 基本尺寸 box (text1_point),
  # A's button 转到[螺纹分类] (5400 and 7200 twips into its client area, 1815 x 375: its middle).
  local mx my tx ty ax ay
  text1_point

  [ "$mode" = slowed ] && kill -USR1 "$proxy_pid"
  # The round: A opened, and the user's input the moment it is viewable.
  rec opening A
  rec popups
  local shown=${answer%% *}
  # shellcheck disable=SC2086
  xdotool windowfocus "$main" key --delay 12 $keys_A
  rec wait "shown>=$((shown + 1)),menus=0" 3000
  [[ $answer == ok* ]] || { echo "again: the keys for A reached no menu"; return; }
  rec wait A:viewable 200000
  [[ $answer == ok* ]] || { echo "again: A not shown: $answer"; return; }
  rec id A
  a=$answer
  if [ "$mode" = stopped ]; then
    wm_stop || { echo "again: the window manager could not be stopped free"; return; }
  fi
  kw children
  kw keys
  rec mark "the user's input"
  kw mark "the user's input"
  local typed
  rec popups
  shown=${answer%% *}
  if [ "$kind" = field ]; then
    typed=25
    rec opening B
    # shellcheck disable=SC2086
    xdotool windowfocus "$main" key --delay 12 $keys_B mousemove "$tx" "$ty" click 1 key --delay 12 2 5
  else
    typed=789
    read -r ax ay < <(xwininfo -id "$a" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
      END {print x, y}')
    rec opening B
    xdotool mousemove "$(awk -v x="$ax" -v s="$scale" 'BEGIN { printf "%d", x + (5400 + 1815 / 2) / 15 * s }')" \
      "$(awk -v y="$ay" -v s="$scale" 'BEGIN { printf "%d", y + (7200 + 375 / 2) / 15 * s }')" click 1 key --delay 12 7 8 9
  fi
  handled || { [ "$mode" = stopped ] && kill -CONT "$wm_pid"; echo "again: the program did not answer"; return; }
  [ "$mode" = stopped ] && kill -CONT "$wm_pid"
  if [ "$kind" = field ]; then
    rec wait "shown>=$((shown + 1))" 0
    [[ $answer == ok* ]] || { echo "again: the keys for B reached no menu"; return; }
  fi
  rec wait B:viewable,A:hidden 200000
  local end=$answer
  rec probe 200000
  handled || { echo "again: the program did not answer"; return; }
  kw keys
  local named=() k
  # (The digits' keys only: keycodes 10 to 19 on Xvfb's keyboard. The menu walk's keys before
  # the menu took the keyboard are heard too.)
  for k in ${said#* }; do
    [ "$said" = 0 ] && break
    [ "${k%@*}" -ge 10 ] && [ "${k%@*}" -le 19 ] && named+=("$(label_of "${k#*@}")")
  done
  kw children
  local veiled=no
  [[ " $said " == *" $a "* ]] && veiled=yes
  if [[ $end != ok* ]]; then
    echo "result: FAIL end state never reached: ${end#timeout * } veiled=$veiled keys_to=$(IFS=,; echo "${named[*]}")"
    return
  fi
  text_of "$main" || { echo "again: the main window's box unread after"; return; }
  local m1=$text
  text_of "$b" || { echo "again: B's box unread after"; return; }
  local b1=$text
  open_settled A || { echo "again: $why (after)"; return; }
  rec id A
  a=$answer
  text_of "$a" || { echo "again: A's box unread after"; return; }
  local a1=$text
  local gm gb ga landed misplaced lost
  gm=$(gained "$m0" "$m1")
  gb=$(gained "$b0" "$b1")
  ga=$(gained "$a0" "$a1")
  if [ "$kind" = field ]; then
    landed=$(digits "$gm")
    misplaced=$(($(digits "$gb") + $(digits "$ga")))
  else
    landed=$(digits "$gb")
    misplaced=$(($(digits "$gm") + $(digits "$ga")))
  fi
  # (Where the X server gave B the keys, B stood in front where the user clicked, or the window
  # manager had given it the keyboard at its map: keys of those in B's box went where they were
  # typed.)
  local toB=0 w
  for w in "${named[@]}"; do [ "$w" = B ] && toB=$((toB + 1)); done
  if [ "$kind" = field ]; then
    misplaced=$(($(digits "$ga") + $(digits "$gb") > toB ? $(digits "$ga") + $(digits "$gb") - toB : $(digits "$ga")))
  fi
  lost=$((${#typed} - landed - misplaced))
  [ "$lost" -lt 0 ] && lost=0
  local status=OK
  [ "$misplaced" -gt 0 ] && status=FAIL
  # Typed into the main window (not given to B), and not there: lost where they were typed.
  [ "$kind" = field ] && [ $((${#typed} - toB - landed)) -gt 0 ] && status=FAIL
  [ -s "$base.stderr" ] && status=FAIL
  echo "result: $status main+\"$gm\" A+\"$ga\" B+\"$gb\" misplaced=$misplaced lost=$lost veiled=$veiled" \
    "keys_to=$(IFS=,; echo "${named[*]}")"
}

results=$out/results.txt
for wm in "${wms[@]}"; do
  for mode in "${mode_list[@]}"; do
    for kind in "${kinds[@]}"; do
      for run in $(seq "$runs"); do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
        (
          work=$(mktemp -d)
          chmod 700 "$work"
          trap 'stop_all; rm -rf "$work"' EXIT
          wm_delay=${delay:-100}
          [ -z "$delay" ] && { [ "$wm" = twm ] || [ "$wm" = marco ]; } && wm_delay=300
          again=0
          for try in $(seq "$tries"); do
            base=$out/$wm-$scale-$mode-$kind-$run-$try
            line=$(one_round "$wm" "$mode" "$kind" "$base"; stop_all)
            case "$line" in
              *"result: "*) line=${line##*result: }; break ;;
              *) again=$((again + 1)); echo "$wm $scale $mode $kind #$run: made again: ${line##*again: }" >>"$out/again.txt"
                 line="UNJUDGED ${line##*again: }" ;;
            esac
          done
          warned=
          [ -s "$base.stderr" ] && warned="  stderr: $(head -c 300 "$base.stderr" | tr '\n' '|')"
          printf '%-9s %-4s %-7s %-6s %-10s #%-2s again=%d %s%s\n' "$wm" "$scale" "$mode" "$kind" "$name" "$run" \
            "$again" "$line" "$warned" | tee -a "$results"
        ) &
      done
    done
  done
done
wait

# The table: per window manager, scale, mode and kind, the rounds judged, those that failed, the
# keys misplaced and lost, the rounds made again, and how many had A veiled.
echo
echo "summary ($name):"
awk -v n="$name" '$5 == n {
    key = $1 " " $2 " " $3 " " $4; if (!(key in seen)) { seen[key] = 1; order[++k] = key }
    split($7, g, "="); again[key] += g[2]
    if ($8 == "UNJUDGED") { unjudged[key]++; next }
    rounds[key]++; if ($8 != "OK") failed[key]++
    for (i = 9; i <= NF; i++) {
      if ($i ~ /^misplaced=/) { split($i, v, "="); misplaced[key] += v[2] }
      if ($i ~ /^lost=/) { split($i, v, "="); lost[key] += v[2] }
      if ($i == "veiled=yes") veiled[key]++
    } }
  END { printf "%-9s %-4s %-7s %-6s %6s %6s %9s %5s %6s %6s %9s\n", "wm", "scale", "mode", "kind", "rounds", "failed",
          "misplaced", "lost", "again", "veiled", "unjudged"
        for (i = 1; i <= k; i++) { key = order[i]; split(key, p, " ")
          printf "%-9s %-4s %-7s %-6s %6d %6d %9d %5d %6d %6d %9d\n", p[1], p[2], p[3], p[4], rounds[key], failed[key],
            misplaced[key], lost[key], again[key], veiled[key], unjudged[key] } }' "$results"
