#!/usr/bin/env bash
# The long reliability run, in the sanitizer builds: the monkey for a million events over
# every window, the widget monkey for a million real widget events on the offscreen platform,
# then each fuzz target for some minutes. Prints the events, the windows and openers reached,
# the controls touched and the findings (each with its seed and shortest scenario or input,
# or the widget monkey's steps); exits non-zero on any finding.
#   tools/long_run.sh
# Environment: LH_MONKEY_EVENTS (1000000), LH_WIDGET_EVENTS (1000000), LH_FUZZ_MINUTES (3 per
# target), LH_JOBS (4 processes for each monkey), LH_SEED (the monkeys' seed; a new one each
# run by default).
# Run ./build.sh test once first on a fresh machine: it installs what the builds need.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${LH_MONKEY_EVENTS:-1000000}
widget_events=${LH_WIDGET_EVENTS:-1000000}
minutes=${LH_FUZZ_MINUTES:-3}
jobs=${LH_JOBS:-4}
seed=${LH_SEED:-$(date +%s)}

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLH_SANITIZE=ON > /dev/null
cmake --build build-sanitize --target lingheng-monkey lingheng-widget-monkey

status=0
build-sanitize/lingheng-monkey --events "$events" --seed "$seed" --jobs "$jobs" --verbose \
  --out build-sanitize/monkey-findings || status=1
QT_QPA_PLATFORM=offscreen build-sanitize/lingheng-widget-monkey --events "$widget_events" --seed "$seed" \
  --jobs "$jobs" || status=1
tools/fuzz.sh $((minutes * 60)) || status=1
exit $status
