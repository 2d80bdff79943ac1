#!/usr/bin/env bash
# Tries the program as a user would under real window managers on a virtual X server (Xvfb
# 1280x1024x24, that many times larger at a QT_SCALE_FACTOR the program is given), with the window
# manager running at its own speed, stopped (kill -STOP of its own process, as a machine too busy
# to schedule it would) or stopped and continued in bursts. Input is real: the main window is given
# the keyboard and its menus are walked with keys (xdotool), which reach the program while the
# window manager is stopped where a click would wait for its grab. What happens is read only from
# the X server, by a recorder on the root window (recorder.cpp, built here with g++): creations,
# reparentings, maps, unmaps, withdrawals, destructions, every WM_STATE write and whether each
# window can be seen, in ms.
#
#   tools/wm_trials/run.sh [--runs N] [--out DIR] [--name NAME] PROGRAM [WM[,WM...]] [SEQUENCE[,...]]
#
# PROGRAM is the lingheng binary to try (build/lingheng of any checkout). WM: openbox twm xfwm4
# mutter kwin_x11 fluxbox icewm metacity marco, and lagging[:MS[:MODE]], the build's own
# lingheng-lagging-wm from PROGRAM's folder, which handles every request MS late (300 where none
# is given) in MODE (as its --mode: plain, plain+fold+late-answers...; plain where none is given);
# it owns the window manager selection, draws no frame and keeps no desktops (default: all of
# them, lagging as lagging:300:plain). SEQUENCE (default: all):
#   late      open C; stop the window manager; open A, then B; continue; once it has caught up
#             (it has mapped a probe window of the recorder's) and 1.5 s, open A: A must be
#             viewable and Normal, B and C not viewable (the time to A viewable is printed)
#   hidden    the same without the last opener: B must be viewable and A not, within 1 s of the
#             window manager catching up, and stay so for 3 s
#   destroys  open A, B, C once each; stop; open A, then B; continue; after 1.5 s open A again:
#             A must be viewable (the DestroyNotify of the program's windows are counted)
#   bursts    open C; the window manager stopped 250 ms and run 20 ms for 3 s while A,B,A or
#             A,B,A,B are opened 0, 50 or 200 ms apart (six runs); then continued: the last opened
#             window must be viewable, the other not, and stay so for 1 s
#   abab      open C; then ten times A,B,A,B 200 ms apart at the window manager's own speed, each
#             to end with B viewable and A not (also told: how often a window hidden by an opener
#             was still on the screen when the next opener came, 200 ms later)
#   desktops  open A on desktop 0; the main window moved to desktop 1 and the user after it, as a
#             pager does (wmctrl; asked for 4 desktops first where there is one); open A: it must
#             end on desktop 1 (_NET_WM_DESKTOP), viewable, Normal, on its rule, with desktop 1
#             still the current one; then open B: B likewise, A not viewable (skipped under twm
#             and lagging, which have no desktops)
#   killed    open A; stop the window manager; open B; kill it (SIGKILL), no window manager after
#             it; open A: A must be viewable and on its rule from where the main window stands now
#             (without a frame: the window itself), B not viewable
#   killed-other  the same with another window manager started once the first is gone (twm after
#             openbox, openbox after any other): A also Normal, on its rule from the main window's
#             new frame
#   replaced  open A; the same window manager started again with --replace (skipped under twm and
#             fluxbox, which have none); once it has taken the screen and the one replaced has
#             ended, open B, then A: each must be viewable, Normal and on its rule, the other not
#             viewable
# Where a window is judged on its rule (A, B and C stand 1400 twips left of the main window's
# frame, at its top: 93 px at scale 1, 140 at QT_SCALE_FACTOR=1.5), a frame is the client area
# grown by the frame extents the window manager publishes, or the window's ancestor below the root
# where none is published (twm) or no window manager runs, as the desktop check has it. The window
# manager's desktop is made afresh after each run of the last four sequences.
# A window shown more than 1 s after its menu entry was chosen (in bursts: after the window manager
# caught up) fails too, and so does a run in which the program prints anything on stderr (Qt's
# warnings and its own). The window manager is stopped only where it holds neither the server nor
# the keyboard or pointer grabbed (else it is continued and stopped again), as keys could not
# reach the program otherwise.
# The lagging window manager takes its delay for every turn: each time the trials give a window
# manager (the second above, the seconds after catching up, and how long a window, the main window
# or the recorder's probe is waited for) is given it once more for each turn the step needs, and
# nothing more where a real one runs, or none: a turn where a window is to be mapped (it carries a
# map request out its delay after it came, in every mode; stopped, it reads nothing, and carries
# out what waited its delay after it is continued); none once it has caught up (hidden, bursts), as
# it has then carried out every request the program made before the probe.
# A is 普通螺纹 (扩展查询 > 螺纹公差 > 普通螺纹), B 螺纹分类 (扩展查询 > 螺纹公差 > 螺纹分类), C 锥角参数
# (附录资料 > 锥角参数). Each run starts the program afresh; each prints one line (window manager,
# sequence, program, OK or FAIL with what the screen shows, the times), and a table sums them up
# at the end. Everything is kept under --out (default: a new folder in /tmp): the recorder's log
# and the program's stderr of every run, and results.txt. Any warning the program prints is
# shown, with the calls it came from. Needs Xvfb, xdotool, wmctrl, g++, the xcb headers,
# dbus-run-session and the window managers (marco also needs the settings schemas of
# mate-settings-daemon-common).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

runs=1
out=
name=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --name) name=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d'; exit 0 ;;
    *) break ;;
  esac
done
program=${1:?usage: $0 [--runs N] [--out DIR] [--name NAME] PROGRAM [WM,...] [SEQUENCE,...]}
program=$(realpath "$program")
[ -x "$program" ] || { echo "$program is not a program" >&2; exit 2; }
all_wms=openbox,twm,xfwm4,mutter,kwin_x11,fluxbox,icewm,metacity,marco,lagging
all_sequences=late,hidden,destroys,bursts,abab,desktops,killed,killed-other,replaced
IFS=, read -ra wms <<<"${2:-$all_wms}"
IFS=, read -ra sequences <<<"${3:-$all_sequences}"
# The lagging window manager is named with its delay and mode in full, so that each result line
# says which it was.
for i in "${!wms[@]}"; do
  case "${wms[i]}" in
    lagging|lagging:*)
      IFS=: read -r _ lag_ms lag_mode <<<"${wms[i]}"
      lag_ms=${lag_ms:-300} lag_mode=${lag_mode:-plain}
      [[ $lag_ms =~ ^[0-9]+$ ]] || { echo "${wms[i]}: the delay is a number of ms" >&2; exit 2; }
      wms[i]=lagging:$lag_ms:$lag_mode ;;
  esac
done
lagging_wm=$(dirname "$program")/lingheng-lagging-wm
# The window manager column, as wide as the longest name.
wm_width=9
for wm in "${wms[@]}"; do [ ${#wm} -gt "$wm_width" ] && wm_width=${#wm}; done
if [ -z "$name" ]; then
  # The checkout's folder: .../d516d3a/build/lingheng is d516d3a.
  name=$(basename "$(dirname "$(dirname "$program")")")
fi
out=${out:-$(mktemp -d /tmp/wm_trials.XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")
results=$out/results.txt
# The scale the program draws at (QT_SCALE_FACTOR, which it is given as it is here): the screen is
# that many times larger, so that the windows fit on it as they do at scale 1.
scale=${QT_SCALE_FACTOR:-1}
screen_size=$(awk -v s="$scale" 'BEGIN { printf "%dx%dx24", 1280 * s + 0.5, 1024 * s + 0.5 }')

for tool in Xvfb xdotool wmctrl g++ pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
recorder=$out/recorder
if [ ! -x "$recorder" ] || [ "$here/recorder.cpp" -nt "$recorder" ]; then
  # shellcheck disable=SC2046
  g++ -std=c++20 -O2 -Wall -Wextra -o "$recorder" "$here/recorder.cpp" $(pkg-config --cflags --libs xcb) || exit 2
fi

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid= wm_pid= wm_top_pid= prog_pid= toggler_pid=
# How long the window manager that runs takes for each turn: the lagging one's delay; a real one,
# or none, takes no time of its own.
turn_ms=0
# The time the window manager is given for a step: MS, and a turn for each of the step's TURNS (1
# where not given).
within() { echo $(($1 + ${2:-1} * turn_ms)); }
# Window managers replaced or killed during a run, ended with the desktop: the processes this
# shell started (mutter's and kwin_x11's session bus, the others' own).
retired_pids=()
# Ends a process this shell started and waits for it: asked to end (unless the second argument
# says it was), and killed where it still runs 5 s later (fluxbox may hang in its own ending once
# its X server is gone).
end_process() {
  local pid=$1
  [ -n "${2:-}" ] || kill "$pid" 2>/dev/null
  ends_within "$pid" 5000 || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}
# Whether the process has ended, or ends within MS.
ends_within() {
  local _
  for _ in $(seq $(($2 / 100))); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$1" 2>/dev/null
}
# Whether the process runs as the child of the other (its number is not another's by now).
child_of() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$2" ]; }
# Ends the window manager: its own process first, so that a session bus around it (mutter's,
# kwin_x11's) ends its bus daemon as it ends, then the bus.
end_wm() {
  [ -n "$wm_pid" ] || return 0
  kill -CONT "$wm_pid" 2>/dev/null
  if [ -n "$wm_top_pid" ]; then
    child_of "$wm_pid" "$wm_top_pid" && kill "$wm_pid" 2>/dev/null
    end_process "$wm_top_pid" asked
  else
    end_process "$wm_pid"
  fi
  wm_pid= wm_top_pid=
}
# Ends the retired window managers, replaced or killed: each has ended or is ending by itself; one
# still running under a session bus is asked to end. A process is ended only while it is this
# shell's child.
end_retired() {
  local pid child
  for pid in "${retired_pids[@]}"; do
    child_of "$pid" $$ || continue
    for child in $(pgrep -P "$pid" -x 'mutter|kwin_x11'); do kill "$child" 2>/dev/null; done
    end_process "$pid" asked
  done
  retired_pids=()
}
cleanup() {
  [ -n "$toggler_pid" ] && kill "$toggler_pid" 2>/dev/null
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  stop_desktop
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

say() { printf '%s\n' "$*"; }

# --- The recorder: one per run, a coprocess answering one line per command.
rec_start() {
  coproc REC { exec "$recorder" "$1"; }
}
rec() {
  answer=
  echo "$*" >&"${REC[1]}" || { answer="error: recorder gone"; return 1; }
  IFS= read -r answer <&"${REC[0]}" || answer="error: recorder gone"
}
rec_stop() {
  if [ -n "${REC_PID:-}" ]; then
    echo quit >&"${REC[1]}" 2>/dev/null
    wait "$REC_PID" 2>/dev/null
  fi
}

# --- The desktop: Xvfb and one window manager, for the runs under that window manager (made
# afresh after a run that kills or replaces it, or moves the user to another desktop).
start_desktop() {
  local wm=$1
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { say "Xvfb did not start"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  export XDG_RUNTIME_DIR=$work
  # The window managers keep their settings in a home of their own, made afresh.
  rm -rf "$work/home"
  mkdir -p "$work/home"
  launch_wm "$wm" || return 1
  rec_start "$out/wm-$wm-start.rec"
  local ready=0
  wm_ready && ready=1
  rec_stop
  [ $ready = 1 ] || { say "$wm $answer"; return 1; }
}

# The option that has each window manager take the screen from one that runs.
declare -A replace_option=(
  [openbox]=--replace [xfwm4]=--replace [mutter]=--replace [kwin_x11]=--replace [icewm]=--replace
  [metacity]=--replace [marco]=--replace [lagging]=--replace
)

# Starts the window manager (with its replace option where the second argument is "replace");
# sets wm_pid to its own process and wm_top_pid to the session bus mutter, kwin_x11 and xfwm4 run
# on. A window manager it replaces is retired.
# shellcheck disable=SC2086  # $replace: the option or nothing
launch_wm() {
  local wm=$1 replace=
  local wmlog=$out/wm-$wm.log
  [ "${2:-}" = replace ] && replace=${replace_option[${wm%%:*}]}
  [ -n "$wm_pid" ] && retired_pids+=("${wm_top_pid:-$wm_pid}")
  wm_top_pid= turn_ms=0
  case "$wm" in
    openbox)
      # As the desktop check runs it.
      HOME=$work/home openbox --sm-disable $replace --config-file "$here/../desktop_check/openbox.xml" >>"$wmlog" 2>&1 &
      wm_pid=$! ;;
    twm)
      # As the desktop check runs it.
      HOME=$work/home twm -f "$here/../desktop_check/twmrc" >>"$wmlog" 2>&1 &
      wm_pid=$! ;;
    fluxbox)
      HOME=$work/home fluxbox >>"$wmlog" 2>&1 &
      wm_pid=$! ;;
    icewm)
      HOME=$work/home icewm $replace >>"$wmlog" 2>&1 &
      wm_pid=$! ;;
    metacity)
      HOME=$work/home metacity --sm-disable --no-composite $replace >>"$wmlog" 2>&1 &
      wm_pid=$! ;;
    marco)
      HOME=$work/home marco --sm-disable --no-composite $replace >>"$wmlog" 2>&1 &
      wm_pid=$! ;;
    mutter|kwin_x11|xfwm4)
      # On a session bus of their own (xfwm4 reads its settings through it, and ends where it
      # finds none); it is the window manager's own process that is stopped.
      if [ "$wm" = xfwm4 ]; then
        HOME=$work/home dbus-run-session -- xfwm4 --compositor=off $replace >>"$wmlog" 2>&1 &
      elif [ "$wm" = mutter ]; then
        HOME=$work/home dbus-run-session -- mutter --x11 --sm-disable $replace >>"$wmlog" 2>&1 &
      else
        HOME=$work/home KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb dbus-run-session -- kwin_x11 $replace >>"$wmlog" 2>&1 &
      fi
      wm_top_pid=$!
      wm_pid=
      for _ in $(seq 200); do
        wm_pid=$(pgrep -P "$wm_top_pid" -x "$wm" | head -n1)
        [ -n "$wm_pid" ] && break
        sleep 0.05
      done
      [ -n "$wm_pid" ] || { say "$wm did not start"; return 1; } ;;
    lagging:*)
      # Owning the selection, so that another can take the screen from it; what it does to each
      # window is told in its log.
      local delay mode
      IFS=: read -r _ delay mode <<<"$wm"
      [ -x "$lagging_wm" ] || { say "$lagging_wm is missing"; return 1; }
      "$lagging_wm" --delay-ms "$delay" --mode "$mode" --log "${replace:---own-selection}" >>"$wmlog" 2>&1 &
      wm_pid=$! turn_ms=$delay ;;
    *) say "unknown window manager $wm"; return 1 ;;
  esac
}

# Whether the window manager manages the screen (with the recorder running): it redirects the
# root's children and maps a window. Otherwise answer says what it did not do.
wm_ready() {
  rec wm 30000
  if [[ $answer != ok* ]]; then answer="manages no window"; return 1; fi
  # A window made while it starts may go unmanaged: the probe is made again until one is mapped.
  local _
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    rec probe "$(within 3000)"
    [[ $answer == ok* ]] && break
  done
  [[ $answer == ok* ]] || { answer="maps no window"; return 1; }
  # The pointer in a corner where no window stands, so that a window manager whose focus follows
  # the pointer leaves the keyboard where it is put.
  xdotool mousemove 1279 0
}

# Kills the window manager (SIGKILL to its own process, stopped or not) and waits until the X
# server has let go of it.
wm_kill() {
  # Killed as meant: the shell need not tell it (let go of first, as one that ends at once, the
  # lagging one, would be told before).
  disown "${wm_top_pid:-$wm_pid}" 2>/dev/null
  kill -KILL "$wm_pid"
  retired_pids+=("${wm_top_pid:-$wm_pid}")
  wm_pid= wm_top_pid= turn_ms=0
  wait_for wm=none 10000
}

stop_desktop() {
  end_wm
  end_retired
  [ -n "$xvfb_pid" ] && end_process "$xvfb_pid"
  xvfb_pid=
}

# Stops the window manager where it holds nothing the program's input needs: stopped while it
# held the server, the keyboard or the pointer grabbed, it would keep every key from the program
# (and the recorder's questions from the server) until it is continued; it is then continued,
# and stopped again once it has answered a probe.
wm_stop() {
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    kill -STOP "$wm_pid"
    # The recorder itself may wait on a held server: its answer is not waited for past 2 s.
    echo "free 300" >&"${REC[1]}"
    if IFS= read -t 2 -r answer <&"${REC[0]}"; then
      [ "$answer" = ok ] && return 0
      kill -CONT "$wm_pid"
    else
      kill -CONT "$wm_pid"
      IFS= read -r answer <&"${REC[0]}"
      answer="busy recorder"
    fi
    rec mark "stopped while $answer: continued (attempt $attempt)"
    rec probe "$(within 5000)"
    wm_busy=$((wm_busy + 1))
  done
}
wm_cont() { kill -CONT "$wm_pid"; }

# Stopped 250 ms, run 20 ms, for 3 s, in the background; then left running.
toggler_start() {
  (
    end=$(($(date +%s%N) / 1000000 + 3000))
    trap 'kill -CONT '"$wm_pid"' 2>/dev/null; exit 0' TERM
    while [ $(($(date +%s%N) / 1000000)) -lt $end ]; do
      kill -STOP "$wm_pid"
      sleep 0.25
      kill -CONT "$wm_pid"
      sleep 0.02
    done
    kill -CONT "$wm_pid"
  ) &
  toggler_pid=$!
}
toggler_wait() {
  wait "$toggler_pid" 2>/dev/null
  toggler_pid=
  wm_cont
}

# --- The program.
declare -A known
main_window=
start_program() {
  local base=$1
  known=()
  rec_start "$base.rec"
  rec expect main
  # A warning names the calls it came from (Qt's by name), so that one seen once can be followed.
  QT_QPA_PLATFORM=xcb \
    QT_MESSAGE_PATTERN=${QT_MESSAGE_PATTERN:-'%{if-category}%{category}: %{endif}%{message}%{if-warning} (from %{backtrace depth=16 separator=" < "})%{endif}'} \
    "$program" >"$base.stdout" 2>"$base.stderr" &
  prog_pid=$!
  rec wait main:viewable,main:normal "$(within 30000)"
  [[ $answer == ok* ]] || { fail_note="the main window never became viewable: $answer"; return 1; }
  rec id main
  main_window=$answer
  rec title main
  titles="main=$main_window \"$answer\""
}

stop_program() {
  if [ -n "$prog_pid" ]; then
    kill "$prog_pid" 2>/dev/null
    wait "$prog_pid" 2>/dev/null
  fi
  prog_pid=
  rec_stop
}

# The keys from the main window's menu bar to each window's entry: Alt takes the menu bar (its
# first menu), Right to the next menu, Down opens it with its first entry chosen.
declare -A menu_keys=(
  [A]="alt Right Down Right Return"
  [B]="alt Right Down Right Down Return"
  [C]="alt Right Right Down Down Return"
)
# The popups each walk shows: the menu, and the submenu of 螺纹公差.
declare -A menu_popups=([A]=2 [B]=2 [C]=1)
missed_keys=0

# Opens a window from the main window's menu: the main window is given the keyboard, the keys
# are pressed; the menus are seen shown and gone again, or the keys went elsewhere and the walk is
# made again. Sets opened_at to the time the last menu went (its entry chosen).
open_window() {
  local which=$1 attempt shown_before
  if [ -z "${known[$which]:-}" ]; then
    rec expect "$which"
    known[$which]=1
  fi
  rec opening "$which"
  for attempt in 1 2 3; do
    rec popups
    shown_before=${answer%% *}
    # shellcheck disable=SC2086
    xdotool windowfocus "$main_window" key --delay 12 ${menu_keys[$which]}
    if wait_for "shown>=$((shown_before + ${menu_popups[$which]})),menus=0" 2000; then
      rec popups
      opened_at=$(cut -d' ' -f2 <<<"$answer")
      rec mark "opened $which"
      return 0
    fi
    # A submenu the program showed and let go of while the recorder was behind is not told of:
    # keys that reached the menu bar and left no menu shown chose the entry.
    if wait_for "shown>=$((shown_before + 1)),menus=0" 0; then
      rec popups
      opened_at=$(cut -d' ' -f2 <<<"$answer")
      rec mark "opened $which (fewer menus seen than the walk shows)"
      return 0
    fi
    missed_keys=$((missed_keys + 1))
    rec focus
    local holder=$answer
    rec mark "the keys for $which reached no menu (attempt $attempt; the keyboard with $holder)"
  done
  answer="the keys for $which reached no menu 3 times (the keyboard last with $holder)"
  return 1
}

# A window a user opens is on the screen within a second of the menu closing (or of the window
# manager catching up), and the window manager's TURNS: OK if MS is no more, FAIL saying what came
# late otherwise.
in_time_ms=1000
in_time() {
  if [ "$1" -le "$(within "$in_time_ms" "$3")" ]; then
    status=OK
    return 0
  fi
  detail="$2 only after $1 ms"
  return 1
}

# Waits for the state, at most MS.
wait_for() { rec wait "$1" "$2"; [[ $answer == ok* ]]; }

# The titles of the windows, once per run, so that which is which can be seen.
note_titles() {
  local w
  for w in A B C; do
    [ -n "${known[$w]:-}" ] || continue
    rec id "$w"
    local id=$answer
    rec title "$w"
    titles+=" $w=$id \"$answer\""
  done
}

# --- The sequences. Each sets status (OK/FAIL), detail and times.

# Opens A and B with the window manager stopped, continues it and waits until it has caught up
# (times says when).
a_b_stopped() {
  wm_stop
  open_window A
  open_window B
  wm_cont
  rec probe "$(within 30000)"
  times="caught_up=$(cut -d' ' -f3 <<<"$answer")ms"
}

# Opens C, then A and B with the window manager stopped as above; false where C does not appear.
c_then_a_b_stopped() {
  open_window C && wait_for C:viewable "$(within 10000)" || { detail="C not shown: $answer"; return 1; }
  a_b_stopped
}

seq_late() {
  c_then_a_b_stopped || return
  sleep 1.5
  rec wait A:viewable 0
  local before=$answer
  open_window A
  if wait_for A:viewable,A:normal,B:hidden,C:hidden "$(within 12000)"; then
    local since=${answer##* }
    times+=" shown=$((since - opened_at))ms"
    # A window the program hid that the window manager left on the screen is no showing.
    [[ $before == ok* ]] && times+="(A-was-viewable-already)"
    in_time $((since - opened_at)) "A shown" 1
  else
    times+=" shown=never(12s)"
    detail="${answer#timeout * }"
  fi
}

seq_hidden() {
  c_then_a_b_stopped || return
  if ! wait_for B:viewable,A:hidden,C:hidden 1000; then
    detail="1 s after catching up: ${answer#timeout * }"
    return
  fi
  rec hold B:viewable,A:hidden,C:hidden 3000
  if [ "$answer" = ok ]; then status=OK; else detail="after $(cut -d' ' -f2 <<<"$answer") ms: ${answer#broke * }"; fi
}

seq_destroys() {
  local w
  for w in A B C; do
    open_window "$w" && wait_for "$w:viewable" "$(within 10000)" || { detail="$w not shown: $answer"; return; }
  done
  a_b_stopped
  sleep 1.5
  open_window A
  local ok=0
  if wait_for A:viewable,B:hidden,C:hidden "$(within 8000)"; then
    times+=" shown=$((${answer##* } - opened_at))ms"
    in_time $((${answer##* } - opened_at)) "A shown" 1 && ok=1
  else
    detail="${answer#timeout * }"
  fi
  local destroyed=""
  for w in A B C; do
    rec count destroy "$w"
    [ "$answer" -gt 0 ] && destroyed+="$w"
  done
  times+=" destroyed=${destroyed:-none}"
  [ $ok = 1 ] && status=OK
}

# bursts: PATTERN (ABA or ABAB) and STEP in ms.
seq_bursts() {
  local pattern=$1 step=$2 i last other
  open_window C && wait_for C:viewable "$(within 10000)" || { detail="C not shown: $answer"; return; }
  toggler_start
  for ((i = 0; i < ${#pattern}; i++)); do
    [ "$i" -gt 0 ] && [ "$step" -gt 0 ] && sleep "$(printf '0.%03d' "$step")"
    open_window "${pattern:i:1}"
  done
  local last_opened=$opened_at
  toggler_wait
  rec probe "$(within 30000)"
  local caught=${answer#ok }
  caught=${caught%% *}
  times="caught_up=$(cut -d' ' -f3 <<<"$answer")ms"
  last=${pattern: -1}
  other=A
  [ "$last" = A ] && other=B
  if wait_for "$last:viewable,$other:hidden,C:hidden" 12000; then
    local since=${answer##* }
    local after=$((since - caught))
    [ $after -lt 0 ] && after=0
    times+=" end_state=+${after}ms from_last_opener=$((since - last_opened))ms"
    rec hold "$last:viewable,$other:hidden,C:hidden" 1000
    if [ "$answer" != ok ]; then
      detail="then after $(cut -d' ' -f2 <<<"$answer") ms: ${answer#broke * }"
    else
      in_time "$after" "the end state after catching up" 0
    fi
  else
    times+=" end_state=never(12s)"
    detail="${answer#timeout * }"
  fi
}

sequence_abab=ABAB
seq_abab() {
  open_window C && wait_for C:viewable "$(within 10000)" || { detail="C not shown: $answer"; return; }
  local round good=0 shown=() failures="" stale=0 i step
  for round in 1 2 3 4 5 6 7 8 9 10; do
    for i in 0 1 2 3; do
      step=${sequence_abab:i:1}
      # 200 ms after an opener, whether the window it hid (the one to be opened now) is off the
      # screen: told, not failed, as the window manager may take longer on a busy machine.
      if [ "$round" -gt 1 ] || [ "$i" -gt 0 ]; then
        rec wait "$step:hidden" 0
        [[ $answer == ok* ]] || stale=$((stale + 1))
      fi
      open_window "$step"
      [ "$i" -lt 3 ] && sleep 0.2
    done
    local last=$opened_at
    if wait_for B:viewable,A:hidden,C:hidden "$(within 8000)"; then
      local since=${answer##* }
      rec hold B:viewable,A:hidden,C:hidden 500
      local took=$((since > last ? since - last : 0))
      shown+=("$took")
      if [ "$answer" = ok ] && [ "$took" -le "$(within "$in_time_ms")" ]; then
        good=$((good + 1))
      elif [ "$answer" = ok ]; then
        failures+=" #$round: B shown only after $took ms;"
      else
        failures+=" #$round: ${answer#broke * };"
      fi
    else
      failures+=" #$round: ${answer#timeout * };"
      # The next round starts from what the screen shows.
    fi
  done
  times="ok=$good/10 shown=$(IFS=,; echo "${shown[*]}")ms hidden_still_shown_200ms_later=$stale/39"
  [ $good = 10 ] && status=OK
  detail=${failures# }
}

# A, B and C stand 1400 twips left of the main window's frame, at its top: at scale 1, 93 px to
# the nearest pixel (the main window's frame stands on a whole number of twips at the scales tried).
rule=-$(awk -v s="$scale" 'BEGIN { printf "%d", 1400 * s / 15 + 0.5 }')/0

# Waits for COND, which says that WHAT is shown as it should be, at most 8 s, and then for it to
# hold 1 s more; false, with detail saying what the screen showed, where it did not or where it
# held only more than 1 s after the last opener.
shown_as() {
  local cond=$1 what=$2 took
  if ! wait_for "$cond" "$(within 8000)"; then
    times+=" $what=never(8s)"
    detail="$what: ${answer#timeout * }"
    return 1
  fi
  took=$((${answer##* } - opened_at))
  [ $took -lt 0 ] && took=0
  times+=" $what=${took}ms"
  rec hold "$cond" 1000
  if [ "$answer" != ok ]; then
    detail="$what, then after $(cut -d' ' -f2 <<<"$answer") ms: ${answer#broke * }"
    return 1
  fi
  [ "$took" -le "$(within "$in_time_ms")" ] || { detail="$what only after $took ms"; return 1; }
}

# Opens a window, or says the keys reached no menu.
open_or_say() { open_window "$1" || { detail=$answer; return 1; }; }

seq_desktops() {
  open_or_say A && shown_as "A:viewable,A:normal,A@$rule,A:desktop=0,desktop=0" A-on-0 || return
  if ! wait_for "desktops>=2" 0; then
    times+=" asked_for_4_desktops"
    wmctrl -n 4
    wait_for "desktops>=2" 5000 || { detail="one desktop only: ${answer#timeout * }"; return; }
  fi
  # As a pager moves them: the main window to the second desktop, then the user after it.
  wmctrl -i -r "$main_window" -t 1
  wmctrl -s 1
  # (A, left on desktop 0, is not judged: mutter keeps a window on another desktop mapped, Iconic.)
  if ! wait_for "main:desktop=1,desktop=1,main:viewable,main:normal" 5000; then
    detail="the main window and the user not on desktop 1: ${answer#timeout * }"
    return
  fi
  open_or_say A && shown_as "A:viewable,A:normal,A@$rule,A:desktop=1,desktop=1" A-on-1 || return
  open_or_say B && shown_as "B:viewable,B:normal,B@$rule,B:desktop=1,desktop=1,A:hidden" B-on-1 || return
  status=OK
}

# killed: AFTER is the window manager started once the first is gone, or nothing.
seq_killed() {
  local after=$1 cond
  open_or_say A && shown_as "A:viewable,A:normal,A@$rule" A || return
  wm_stop
  open_or_say B || return
  wm_kill || { detail="the window manager still held the screen after SIGKILL: $answer"; return; }
  cond="A:viewable,A@$rule,B:hidden"
  if [ -n "$after" ]; then
    launch_wm "$after" && wm_ready || { detail="$after $answer"; return; }
    times+=" then=$after"
    cond+=",A:normal"
  fi
  open_or_say A && shown_as "$cond" A-after || return
  status=OK
}

seq_replaced() {
  open_or_say A && shown_as "A:viewable,A:normal,A@$rule" A || return
  rec owner
  local before=$answer old=$wm_pid
  launch_wm "$current_wm" replace || { detail="$current_wm did not start again"; return; }
  if ! wait_for "owner!=$before,wm=running" 30000; then
    detail="the new $current_wm took no screen: ${answer#timeout * }"
    return
  fi
  # The one replaced lets go of the screen: it ends (else the one that runs may still be the old
  # one, the new one having given up).
  ends_within "$old" 10000 || { detail="the $current_wm replaced still runs 10 s later"; return; }
  wm_ready || { detail="the new $current_wm $answer"; return; }
  open_or_say B && shown_as "B:viewable,B:normal,B@$rule,A:hidden" B || return
  open_or_say A && shown_as "A:viewable,A:normal,A@$rule,B:hidden" A || return
  status=OK
}

# Why a sequence cannot be tried under a window manager, if it cannot.
cannot_try() {
  case "$2" in
    desktops) case "$1" in twm | lagging:*) echo "${1%%:*} has no desktops" ;; esac ;;
    replaced) [ -z "${replace_option[${1%%:*}]:-}" ] && echo "$1 cannot take the screen from a running one" ;;
  esac
}

# --- One run.
warnings_of() {
  # Qt's and the program's warnings, each once.
  grep -v '^$' "$1" 2>/dev/null | sort | uniq -c | sed 's/^ *//' | head -n 20
}

one_run() {
  local wm=$1 sequence=$2 run=$3 base
  base=$out/$wm-$sequence-$name-$run
  status=FAIL detail= times= titles= fail_note= missed_keys=0 wm_busy=0
  if start_program "$base"; then
    case "$sequence" in
      late) seq_late ;;
      hidden) seq_hidden ;;
      destroys) seq_destroys ;;
      bursts-*) local p=${sequence#bursts-}; seq_bursts "${p%-*}" "${p##*-}" ;;
      abab) seq_abab ;;
      desktops) seq_desktops ;;
      killed) seq_killed "" ;;
      killed-other) if [ "$wm" = openbox ]; then seq_killed twm; else seq_killed openbox; fi ;;
      replaced) seq_replaced ;;
    esac
    note_titles
    # What the screen shows at the end, in the log of every run (where each window stands from the
    # main window too, judged or not).
    rec state
    local end_state=$answer
    rec mark "end: $status: $end_state"
    [ "$status" = OK ] || [ -n "$detail" ] || detail=$end_state
    [ "$status" = OK ] && detail=
  else
    detail=$fail_note
  fi
  stop_program
  # Whatever the program prints on stderr (Qt's warnings, its own) fails the run.
  local warned=
  if [ -s "$base.stderr" ]; then
    status=FAIL
    warned="  warned: $(head -n1 "$base.stderr")"
  fi
  [ "$missed_keys" -gt 0 ] && times+=" keys_again=$missed_keys"
  [ "$wm_busy" -gt 0 ] && times+=" stopped_again=$wm_busy"
  local line
  line=$(printf '%-*s %-16s %-10s #%-2s %-4s %s%s%s' "$wm_width" "$wm" "$sequence" "$name" "$run" "$status" "$times" \
    "${detail:+  screen: $detail}" "$warned")
  say "$line"
  say "$line" >>"$results"
  if [ "$run" = 1 ]; then
    say "    windows: $titles"
  fi
  if [ -s "$base.stderr" ]; then
    while IFS= read -r warning; do
      say "    stderr: $warning"
      printf '%s %s %s stderr: %s\n' "$wm" "$sequence" "$name" "$warning" >>"$out/warnings.txt"
    done < <(warnings_of "$base.stderr")
  fi
}

expanded=()
for s in "${sequences[@]}"; do
  if [ "$s" = bursts ]; then
    for p in ABA ABAB; do for step in 0 50 200; do expanded+=("bursts-$p-$step"); done; done
  else
    expanded+=("$s")
  fi
done

say "trying $program ($name); output in $out"
for current_wm in "${wms[@]}"; do
  : >"$out/wm-$current_wm.log"
  for sequence in "${expanded[@]}"; do
    why=$(cannot_try "$current_wm" "$sequence")
    if [ -n "$why" ]; then
      line=$(printf '%-*s %-16s %-10s #%-2s %-4s %s' "$wm_width" "$current_wm" "$sequence" "$name" - SKIP "$why")
      say "$line"
      say "$line" >>"$results"
      continue
    fi
    for ((run = 1; run <= runs; run++)); do
      if [ -z "$xvfb_pid" ] && ! start_desktop "$current_wm"; then
        say "$current_wm: could not start (see $out/wm-$current_wm.log)"
        stop_desktop
        continue 3
      fi
      one_run "$current_wm" "$sequence" "$run"
      case "$sequence" in desktops|killed|killed-other|replaced) stop_desktop ;; esac
    done
  done
  stop_desktop
done

# The summary: per window manager and sequence, OK of all runs and the times.
say ""
say "summary ($name):"
awk -v w="$wm_width" '
  { key = $1 " " $2; total[key]++; if ($5 == "OK") ok[key]++; if ($5 == "SKIP") skip[key] = 1
    t = ""; for (i = 6; i <= NF && $i != "screen:" && $i != "warned:"; i++) t = t " " $i
    times[key] = times[key] (times[key] == "" ? "" : " |") t
    if (!(key in seen)) { seen[key] = 1; order[++n] = key } }
  END { printf "%-*s %-16s %-7s %s\n", w, "wm", "sequence", "ok/runs", "times"
        for (i = 1; i <= n; i++) { k = order[i]; split(k, p, " ")
          if (k in skip) printf "%-*s %-16s %-7s %s\n", w, p[1], p[2], "skipped", times[k]
          else printf "%-*s %-16s %3d/%-3d %s\n", w, p[1], p[2], ok[k], total[k], times[k] } }
' <(grep " $name " "$results")
if [ -s "$out/warnings.txt" ]; then
  say ""
  say "the program's stderr ($name):"
  grep " $name stderr: " "$out/warnings.txt" | sed 's/^[^ ]* [^ ]* [^ ]* stderr: [0-9]* //' | sort | uniq -c
fi
