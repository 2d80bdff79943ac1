#!/usr/bin/env bash
# Measures a build of the program on a virtual desktop (tools/check-desktop.sh of the build's own
# checkout: Xvfb 1280x1024 with openbox, then with twm):
#   - start-up and window openings and switches, with the build's own benchmarks
#     (bench/lingheng-startup-bench and bench/lingheng-windows-bench on the xcb platform);
#   - the program's peak memory (maximum resident set, /usr/bin/time -v) over a session that opens
#     every window from the main window as a user would (its button and its menus, by xdotool);
#   - the X requests the program sends and the replies it waits for (xtrace between the program
#     and the X server) for a feature window's first showing (普通螺纹, the first feature window,
#     then 螺纹分类) and for a switch back to 普通螺纹: from the key press that chooses the menu
#     entry to the program hearing that the window is mapped, and over the 3 s from that key press.
#     "waits" counts the times the program stopped for replies: runs of replies followed by a
#     request of its own.
#
#   tools/wm_trials/measure.sh [--runs N] [--out DIR] BUILD_DIR
#
# BUILD_DIR is a build with the benchmarks (-DLH_BENCHMARKS=ON), such as /work/old/d516d3a/build.
# Everything is kept under --out (default: a new folder in /tmp); the numbers end up in
# summary.txt there. Needs Xvfb, openbox, twm, xdotool, xtrace, /usr/bin/time, g++ and the xcb
# headers (for the recorder of run.sh, which tells when a window is on the screen).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

# --- A session on the desktop check-desktop.sh starts (called by this script through --run).
session() {
  local kind=$1 program=$2 base=$3 recorder=$4
  coproc REC { exec "$recorder" "$base.rec"; }
  rec() {
    echo "$*" >&"${REC[1]}"
    IFS= read -r answer <&"${REC[0]}"
  }
  rec expect main
  local pid
  case "$kind" in
    memory)
      /usr/bin/time -v -o "$base.time" env QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>"$base.stderr" &
      pid=$! ;;
    xtrace)
      local fake=90
      while [ -e "/tmp/.X11-unix/X$fake" ] || [ -e "/tmp/.X$fake-lock" ]; do fake=$((fake + 1)); done
      xtrace -n --relative-timestamps -D ":$fake" -d "$DISPLAY" -o "$base.xtrace" -- \
        env QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>"$base.stderr" &
      pid=$! ;;
  esac
  rec wait main:viewable,main:normal 30000
  [[ $answer == ok* ]] || { echo "the main window never appeared: $answer" >&2; kill "$pid"; return 1; }
  rec id main
  local main=$answer
  # The pointer out of the way, so that a window manager whose focus follows it leaves the
  # keyboard where it is put.
  xdotool mousemove 1279 0
  local -A known=()
  # open LABEL KEYS...: the menu walk from the main window's menu bar, or "click X Y" in it.
  open() {
    local label=$1
    shift
    if [ -z "${known[$label]:-}" ]; then
      rec expect "$label"
      known[$label]=1
    fi
    if [ "$1" = click ]; then
      xdotool mousemove --window "$main" "$2" "$3" click 1 mousemove 1279 0
    else
      xdotool windowfocus "$main" key --delay 12 "$@"
    fi
    rec wait "$label:viewable" 15000
    [[ $answer == ok* ]] || { echo "$label did not appear: $answer" >&2; return 1; }
  }
  local status=0
  if [ "$kind" = memory ]; then
    # Every window the main window opens, each of them twice where two entries open it.
    open Form3 click 248 190 &&
      open Form2 alt Right Down Right Return &&
      open Form5 alt Right Down Right Down Return &&
      open FormX alt Right Down Down Right Return &&
      open Form4 alt Right Down Down Right Down Return &&
      open Form7 alt Right Down Down Down Return &&
      open Form5 alt Right Right Down Right Return &&
      open Form4 alt Right Right Down Right Down Return &&
      open Form8 alt Right Right Down Down Return &&
      open Form7 alt Right Right Down Down Down Return &&
      open Form2 alt Right Right Down Down Down Down Return &&
      open Form6 alt Right Right Down Down Down Down Down Return &&
      open Form9 alt Right Right Right Down Return || status=1
  else
    # The 3 s after each showing are part of what is counted.
    open Form2 alt Right Down Right Return && sleep 3 &&
      open Form5 alt Right Down Right Down Return && sleep 3 &&
      open Form2 alt Right Down Right Return && sleep 3 || status=1
  fi
  rec state
  echo "$answer" >"$base.state"
  # Ended as a user ends it, 文件菜单 > 退出程序 (the last entry), so that /usr/bin/time sees it
  # end; killed if it has not ended within 10 s (under xtrace, at once).
  [ "$kind" = memory ] && xdotool windowfocus "$main" key --delay 12 alt Down Up Return
  local t
  for t in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null && [ "$kind" = memory ] && echo "the program did not end by its menu" >&2
  wait "$pid" 2>/dev/null
  echo quit >&"${REC[1]}"
  wait "$REC_PID" 2>/dev/null
  return $status
}

if [ "${1:-}" = --session ]; then
  shift
  session "$@"
  exit
fi

runs=5
out=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set /p' "$0" | sed '$d'; exit 0 ;;
    *) break ;;
  esac
done
build=$(realpath "${1:?usage: $0 [--runs N] [--out DIR] BUILD_DIR}")
for f in lingheng bench/lingheng-startup-bench bench/lingheng-windows-bench; do
  [ -x "$build/$f" ] || { echo "$build/$f is missing: build with -DLH_BENCHMARKS=ON" >&2; exit 2; }
done
desktop=$(dirname "$build")/tools/check-desktop.sh
[ -x "$desktop" ] || desktop=$here/../check-desktop.sh
out=${out:-$(mktemp -d /tmp/wm_measure.XXXXXX)}
mkdir -p "$out"
out=$(realpath "$out")
for tool in xtrace /usr/bin/time xdotool g++; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done
recorder=$out/recorder
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -o "$recorder" "$here/recorder.cpp" $(pkg-config --cflags --libs xcb) || exit 2

# The X traffic of each showing in an xtrace log: for the Nth press of Return (the Nth menu entry
# chosen), the requests, replies and waits until the first MapNotify of a window that is not a
# popup, and over the 3 s from the press.
count_traffic() {
  awk -v span=3.0 -v showings=3 '
    {
      t = $1 + 0
      if (n > 0 && counting_span && t > start + span) { counting_span = 0; report_span() }
    }
    / Event KeyPress\(2\) keycode=0x24 / {
      if (n > 0 && counting_span) { counting_span = 0; report_span() }
      if (n > 0 && counting_map) { counting_map = 0; printf "showing %d: never mapped\n", n }
      if (++n > showings) exit
      start = t; counting_map = 1; counting_span = 1
      req_map = rep_map = waits_to_map = req_span = rep_span = waits_span = 0; replies_run = 0
      next
    }
    n == 0 { next }
    /:<:[0-9a-f]+: *[0-9]+: / {
      if (replies_run) { waits_to_map += counting_map; waits_span += counting_span; replies_run = 0 }
      req_map += counting_map; req_span += counting_span
      next
    }
    /:>:[0-9a-f]+:[0-9]+: Reply to / { rep_map += counting_map; rep_span += counting_span; replies_run = 1; next }
    counting_map && / Event MapNotify\(19\) .*override-redirect=false/ {
      counting_map = 0
      printf "showing %d: to mapped %d ms, %d requests, %d replies, %d waits\n", n, (t - start) * 1000, req_map, rep_map, waits_to_map
    }
    function report_span() { printf "showing %d: over %.0f s, %d requests, %d replies, %d waits\n", n, span, req_span, rep_span, waits_span }
    END { if (counting_span && n <= showings) report_span() }
  ' "$1"
}

summary=$out/summary.txt
: >"$summary"
note() { printf '%s\n' "$*" | tee -a "$summary"; }
note "build $build ($(git -C "$(dirname "$build")" rev-parse --short HEAD 2>/dev/null || echo '?')), desktop $desktop"
for wm in openbox twm; do
  note ""
  note "== $wm"
  LH_DESKTOP_WM=$wm LH_BENCH_PLATFORM=xcb "$desktop" --run "$build/bench/lingheng-startup-bench" \
    "$build/bench/lingheng-startup-probe" "$build/bench/yardstick-probe" "$build/bench/empty-window-probe" \
    $((runs * 4)) >"$out/startup-$wm.txt" 2>&1
  note "start-up (lingheng-startup-bench, $((runs * 4)) runs):"
  grep -E "lingheng|yardstick|empty" "$out/startup-$wm.txt" | sed 's/^/  /' | tee -a "$summary"
  LH_DESKTOP_WM=$wm LH_BENCH_PLATFORM=xcb "$desktop" --run "$build/bench/lingheng-windows-bench" "$runs" \
    >"$out/windows-$wm.txt" 2>&1
  note "windows (lingheng-windows-bench, $runs runs per opener):"
  grep -E "^start-up|^worst" "$out/windows-$wm.txt" | sed 's/^/  /' | tee -a "$summary"
  # The medians of the openers' first, later and switch columns, in ms.
  awk '/^#[0-9]+ / && $4 != "-" { f[++nf] = $4; if ($6 != "-") l[++nl] = $6; if ($8 != "-") s[++ns] = $8 }
       function med(a, n,   i, j, t) { for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
                                      return n ? (n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2) : 0 }
       END { printf "  over the openers: first %.1f ms, later %.1f ms, switch %.1f ms (medians)\n", med(f, nf), med(l, nl), med(s, ns) }' \
    "$out/windows-$wm.txt" | tee -a "$summary"
  rss=()
  for ((r = 1; r <= runs; r++)); do
    LH_DESKTOP_WM=$wm "$desktop" --run "$here/measure.sh" --session memory "$build/lingheng" "$out/memory-$wm-$r" "$recorder" \
      >"$out/memory-$wm-$r.out" 2>&1 || note "  memory session $r: $(tail -n1 "$out/memory-$wm-$r.out")"
    rss+=("$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$out/memory-$wm-$r.time" 2>/dev/null)")
  done
  note "peak memory over a session opening every window (max RSS, KiB): ${rss[*]}"
  for ((r = 1; r <= 2; r++)); do
    LH_DESKTOP_WM=$wm "$desktop" --run "$here/measure.sh" --session xtrace "$build/lingheng" "$out/xtrace-$wm-$r" "$recorder" \
      >"$out/xtrace-$wm-$r.out" 2>&1 || note "  xtrace session $r: $(tail -n1 "$out/xtrace-$wm-$r.out")"
    note "X traffic, run $r (showing 1: 普通螺纹 first, 2: 螺纹分类 first, 3: back to 普通螺纹):"
    count_traffic "$out/xtrace-$wm-$r.xtrace" | sed 's/^/  /' | tee -a "$summary"
    # The log is large; the counts are what is kept of it.
    gzip -f "$out/xtrace-$wm-$r.xtrace"
  done
done
note ""
note "kept in $out"
