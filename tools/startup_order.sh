#!/usr/bin/env bash
# Writes app/startup-functions.txt: the program's own functions that run from process start
# until the main window has been painted. The program is linked with these functions side by side
# at the start of its code, so that start-up reads a few pages of the program's code instead of
# pages spread over all of it (each page read also maps its neighbours).
# Run it again after start-up changes: the linker skips a function that is gone, and a new one
# left out costs only a page.
# Usage: tools/startup_order.sh [BUILD_DIR]   (needs valgrind; BUILD_DIR defaults to build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
probe="$build/bench/lingheng-startup-probe"
[ -x "$probe" ] || { echo "no $probe: build the benchmarks first" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --demangle=no --callgrind-out-file="$out" "$probe" >/dev/null 2>&1
python3 - "$out" "$(readlink -f "$probe")" app/startup-functions.txt <<'PY'
import re, sys

profile, probe, target = sys.argv[1:]
objects, functions = {}, {}
current, names = None, []
for line in open(profile, encoding="utf-8", errors="replace"):
    line = line.rstrip("\n")
    m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line)
    if m:
        kind, key, name = m.groups()
        if name:
            objects[key] = name
        if kind == "ob":
            current = objects.get(key)
        continue
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
    if m:
        kind, key, name = m.groups()
        if name:
            functions[key] = name
        name = functions[key]
        if kind == "fn" and current == probe and not name.startswith(("0x", "(")) and name not in names:
            names.append(name)
with open(target, "w", encoding="utf-8") as f:
    f.write("# The functions that run before the main window is painted, laid out together at the start\n")
    f.write("# of the program's code. Written by tools/startup_order.sh.\n")
    f.write("\n".join(names) + "\n")
print(f"{target}: {len(names)} functions")
PY
