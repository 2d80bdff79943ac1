#!/usr/bin/env bash
# Checks the program on a real X11 desktop: starts a virtual X server (Xvfb) with a window
# manager (openbox) and runs lingheng-desktop-check there (placement of every window by its
# outer frame, which window is in front and has the keyboard, real key presses).
#   tools/check-desktop.sh [BUILD_DIR]        (default: build)
#   tools/check-desktop.sh --shots OUT_DIR [BUILD_DIR] [NAME_PART]
#       instead saves screenshots of the snapshot scenarios there, each window with its frame
#       (QT_SCALE_FACTOR=2 in the environment: as on a high-density screen)
#   tools/check-desktop.sh --run COMMAND [ARG...]
#       instead runs the command on that desktop (a benchmark with LH_BENCH_PLATFORM=xcb, say);
#       the build folder is LH_DESKTOP_BUILD (default: build)
# Its modes, chosen by the environment:
#   (default)                 openbox: where every window stands, front, keyboard, icons, keys,
#                             the desktop a window comes up on
#   LH_DESKTOP_WM=twm         twm, which draws a frame but publishes nothing of EWMH (no frame
#                             extents, active window or work area): where windows stand only
#   LH_DESKTOP_WM=lagging     the build's own lingheng-lagging-wm, which handles every request
#                             late, in each of its modes (as some real window manager treats a
#                             map and a withdrawal of one window that reach it together, or
#                             losing, mapping again or destroying on its own a window the program
#                             keeps, folding configure requests, answering questions late), and
#                             lingheng-desktop-lag-check under it: windows hidden and shown again
#                             in quick succession end as the model shows them; LH_LAG_MODES
#                             and LH_LAG_DELAYS (lists) choose some modes and delays only, and
#                             LH_LAG_HIDING=1 checks instead that a window hidden while its map's
#                             question is unanswered leaves the screen at once, and LH_LAG_VEIL=1
#                             that one hidden so in the frame of a window manager that frames and
#                             focuses windows (mode frame+late-answers, 2.5 s) takes no keys or
#                             clicks and leaves no picture behind, and is whole when shown again
#   LH_DESKTOP_WM=changing    lingheng-desktop-wm-change-check starts, stops, replaces and kills
#                             twm, openbox, mutter, fluxbox and the build's lingheng-lagging-wm
#                             itself: windows opened after each change stand on their rules from
#                             where the main window then stands; under the lagging one, which owns
#                             the manager selection, windows end as the model shows them soon
#                             after it is killed or replaced (mutter and fluxbox where installed)
#   LH_DESKTOP_WM=metacity    metacity on a session bus of its own, and
#                             lingheng-desktop-made-anew-check, which stops and continues it:
#                             windows let go of while it was stopped, or while they stood on a
#                             desktop the user left, stand on their rules when made anew
#   LH_DESKTOP_BURSTS=1       with openbox or twm: lingheng-desktop-lag-check stops and continues
#                             the window manager's process in bursts while windows are hidden and
#                             shown again, and they end as the model shows them
#   LH_DESKTOP_LEFT=1         with openbox: lingheng-desktop-left-check stops openbox while the main
#                             window and the user go to another desktop and openers hide and show a
#                             window left on a desktop before; it comes to the main window's desktop
#   LH_DESKTOP_SCREENS=two    a desktop of two screens side by side (with
#                             LH_XVFB_SCREEN=3840x2048x24): 1280x1024, and 2560x2048 twice as
#                             dense (as Qt draws for it); windows dragged from one to the other and
#                             opened from the main window on either
# LH_XVFB_SCREEN sets the virtual screen (default 1280x1024x24; 2560x2048x24 for a scale of 2).
# Needs the Debian packages xvfb, openbox (or twm, or metacity and dbus-daemon), xdotool and
# x11-xserver-utils (xrandr); for a changing window manager, twm and openbox, and fluxbox, mutter
# and dbus-daemon (dbus-run-session) for its steps under those; ./build.sh test installs them.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."

shots=
to_run=()
if [ "${1:-}" = --run ]; then
  shift
  to_run=("$@")
  set --
  [ ${#to_run[@]} -gt 0 ] || { echo "usage: $0 --run COMMAND [ARG...]" >&2; exit 2; }
elif [ "${1:-}" = --shots ]; then
  shots=$(realpath -m "${2:?usage: $0 --shots OUT_DIR [BUILD_DIR] [NAME_PART]}")
  shift 2
fi
build=${1:-${LH_DESKTOP_BUILD:-build}}
wm=${LH_DESKTOP_WM:-openbox}
case "$wm" in
  openbox|twm|lagging|changing|metacity) ;;
  *) echo "LH_DESKTOP_WM is openbox, twm, lagging, changing or metacity, not $wm" >&2; exit 2 ;;
esac
bursts=
[ "${LH_DESKTOP_BURSTS:-0}" = 1 ] && bursts=1
if [ -n "$bursts" ] && { [ "$wm" = lagging ] || [ "$wm" = changing ] || [ "$wm" = metacity ]; }; then
  echo "LH_DESKTOP_BURSTS runs under openbox or twm, not LH_DESKTOP_WM=$wm" >&2
  exit 2
fi
left=
[ "${LH_DESKTOP_LEFT:-0}" = 1 ] && left=1
if [ -n "$left" ] && { [ "$wm" != openbox ] || [ -n "$bursts" ] || [ -n "$shots" ] || [ ${#to_run[@]} -gt 0 ]; }; then
  echo "LH_DESKTOP_LEFT runs its own check under openbox alone" >&2
  exit 2
fi
if { [ "$wm" = changing ] || [ "$wm" = metacity ]; } &&
   { [ -n "$shots" ] || [ ${#to_run[@]} -gt 0 ] || [ "${LH_DESKTOP_SCREENS:-one}" != one ]; }; then
  echo "LH_DESKTOP_WM=$wm runs its own check on one screen only" >&2
  exit 2
fi
check="$build/lingheng-desktop-check"
if [ "$wm" = lagging ] || [ -n "$bursts" ]; then check="$build/lingheng-desktop-lag-check"; fi
[ "$wm" = changing ] && check="$build/lingheng-desktop-wm-change-check"
[ "$wm" = metacity ] && check="$build/lingheng-desktop-made-anew-check"
[ -n "$left" ] && check="$build/lingheng-desktop-left-check"
[ -n "$shots" ] && check="$build/lingheng-desktop-shots"
[ ${#to_run[@]} -gt 0 ] || [ -x "$check" ] || { echo "$check is missing: build first" >&2; exit 2; }
wait_for_wm="$build/lingheng-wait-for-wm"
[ -x "$wait_for_wm" ] || { echo "$wait_for_wm is missing: build first (or name the build in LH_DESKTOP_BUILD)" >&2; exit 2; }
wm_command=$wm
needs="Debian packages xvfb, $wm, xdotool"
extra_tool=xdotool
if [ "$wm" = lagging ]; then
  wm_command="$build/lingheng-lagging-wm"
  needs="Debian packages xvfb, xdotool, and a build"
elif [ "$wm" = changing ]; then
  wm_command=twm
  extra_tool=openbox
  needs="Debian packages xvfb, twm, openbox"
  [ -x "$build/lingheng-lagging-wm" ] || { echo "$build/lingheng-lagging-wm is missing: build first" >&2; exit 2; }
elif [ "$wm" = metacity ]; then
  extra_tool=dbus-run-session
  needs="Debian packages xvfb, metacity, dbus-daemon"
fi
for tool in Xvfb "$wm_command" "$extra_tool"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing ($needs)" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
metacity_pid=
cleanup() {
  # Metacity ends before the X server, and its session bus with it once it has (the bus, ended
  # first, would leave its daemon behind); killed where it has not ended 5 s after being asked.
  if [ -n "$metacity_pid" ]; then
    kill "$metacity_pid" 2>/dev/null && kill -CONT "$metacity_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$bus" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$bus" 2>/dev/null; then
      kill -KILL "$metacity_pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$bus" 2>/dev/null || break; sleep 0.1; done
    fi
  fi
  # (A window manager stopped in bursts ends only once continued.)
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number and writes it to file descriptor 3. Keys do not repeat (-r):
# on a busy machine the X server may take a press and its release more than the repeat delay apart,
# and a typed "801" would come as "800000".
Xvfb -displayfd 3 -screen 0 "${LH_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -r 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
while [ ! -s "$work/display" ] && kill -0 "$!" 2>/dev/null; do sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 2; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work"
chmod 700 "$work"

check_args=()
if [ "$wm" = lagging ]; then
  # The check sets the delay and the mode for each of its rounds; until then every request waits
  # 300 ms. It says on stderr when it manages the screen (and what it does to each window, with
  # LH_LAG_LOG=1).
  wm_args=(--delay-ms 300)
  [ "${LH_LAG_LOG:-0}" = 1 ] && wm_args+=(--log)
  "$wm_command" "${wm_args[@]}" &
  for mode in ${LH_LAG_MODES:-}; do check_args+=(--mode "$mode"); done
  for delay in ${LH_LAG_DELAYS:-}; do check_args+=(--delay-ms "$delay"); done
  [ "${LH_LAG_HIDING:-0}" = 1 ] && check_args+=(--hide-at-once)
  [ "${LH_LAG_VEIL:-0}" = 1 ] && check_args+=(--veil)
elif [ "$wm" = changing ]; then
  # The check starts and ends the window managers itself, each with its settings file.
  check_args+=(--twmrc "$PWD/tools/desktop_check/twmrc" --openbox-config "$PWD/tools/desktop_check/openbox.xml"
              --lagging-wm "$build/lingheng-lagging-wm" --logs "$work")
elif [ "$wm" = metacity ]; then
  # On a session bus of its own, as a desktop session runs it, with its settings in the work folder,
  # no compositor and no accessibility bus (which the bus would start, and leave behind). The check
  # stops and continues metacity's own process, not the bus's: a shell in its place writes its
  # process number, then becomes metacity.
  HOME=$work NO_AT_BRIDGE=1 dbus-run-session -- \
    sh -c 'echo $$ >"$1"; exec metacity --sm-disable --compositor=none' sh "$work/metacity.pid" \
    >"$work/metacity.log" 2>&1 &
  bus=$!
  while [ ! -s "$work/metacity.pid" ] && kill -0 "$bus" 2>/dev/null; do sleep 0.1; done
  [ -s "$work/metacity.pid" ] || { echo "metacity did not start:" >&2; cat "$work/metacity.log" >&2; exit 2; }
  metacity_pid=$(cat "$work/metacity.pid")
  check_args+=(--window-manager "$metacity_pid")
elif [ "$wm" = twm ]; then
  # Twm and openbox as they come but for a few settings, which their files give with the reasons.
  # (Each file by its full path: openbox reads its settings after changing to the home folder.)
  twm -f "$PWD/tools/desktop_check/twmrc" >"$work/twm.log" 2>&1 &
  [ -n "$bursts" ] || check_args+=(--placement-only)
else
  openbox --sm-disable --config-file "$PWD/tools/desktop_check/openbox.xml" >"$work/openbox.log" 2>&1 &
fi
[ "$wm" = changing ] || pids+=($!)
# In bursts the check stops and continues the window manager's own process.
[ -n "$bursts" ] && check_args+=(--bursts "$!")
# The check stops and continues openbox's own process.
[ -n "$left" ] && check_args+=(--window-manager "$!")

if [ "${LH_DESKTOP_SCREENS:-one}" = two ]; then
  command -v xrandr >/dev/null || { echo "xrandr is missing (Debian package x11-xserver-utils)" >&2; exit 2; }
  # Two monitors over the virtual screen's one output, the first the primary one, named so that
  # Qt can be given a scale for each; made once the window manager manages the screen and so
  # holds a connection, since the X server forgets them when its last client leaves.
  "$wait_for_wm" || exit 2
  xrandr --setmonitor '*lh-first' 1280/338x1024/270+0+0 none
  xrandr --setmonitor lh-denser 2560/338x2048/270+1280+0 none
  monitors=$(xrandr --listmonitors)
  if ! grep -q lh-first <<<"$monitors" || ! grep -q lh-denser <<<"$monitors"; then
    echo "the X server made no second monitor: $monitors" >&2
    exit 2
  fi
  export QT_SCREEN_SCALE_FACTORS="lh-first=1;lh-denser=2"
  check_args+=(--two-densities)
fi

# Under LeakSanitizer, leaks inside the desktop's own libraries are not ours.
export LSAN_OPTIONS="suppressions=$PWD/tools/check-desktop.lsan${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

if [ ${#to_run[@]} -gt 0 ]; then
  "$wait_for_wm"
  cd "$caller"
  "${to_run[@]}"
  exit
fi
if [ -n "$shots" ]; then
  "$wait_for_wm"
  "$check" tests/snapshots "$shots" "${2:-}"
  exit
fi
# The check waits for the window manager itself before it starts.
if [ "$wm" = metacity ]; then
  # Without a session bus, which the program would otherwise start for the display where dbus-x11
  # is installed, and leave running until the X server ends.
  DBUS_SESSION_BUS_ADDRESS=disabled: "$check" "${check_args[@]}"
else
  "$check" "${check_args[@]}"
fi
