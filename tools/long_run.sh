#!/usr/bin/env bash
# The long reliability run, in the sanitizer builds: the monkey for a million events over
# every window, then each fuzz target for some minutes. Prints the events, the windows and
# openers reached, the controls touched and the findings (each with its seed and shortest
# scenario or input); exits non-zero on any finding.
#   tools/long_run.sh
# Environment: LH_MONKEY_EVENTS (1000000), LH_FUZZ_MINUTES (3 per target), LH_JOBS (4
# monkey processes), LH_SEED (the monkey's seed; a new one each run by default).
# Run ./build.sh test once first on a fresh machine: it installs what the builds need.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${LH_MONKEY_EVENTS:-1000000}
minutes=${LH_FUZZ_MINUTES:-3}
jobs=${LH_JOBS:-4}
seed=${LH_SEED:-$(date +%s)}

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLH_SANITIZE=ON > /dev/null
cmake --build build-sanitize --target lingheng-monkey

status=0
build-sanitize/lingheng-monkey --events "$events" --seed "$seed" --jobs "$jobs" --verbose \
  --out build-sanitize/monkey-findings || status=1
tools/fuzz.sh $((minutes * 60)) || status=1
exit $status
