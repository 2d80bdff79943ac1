#!/usr/bin/env bash
# Checks what ./build.sh asks of the machine, the system's tools stood in by scripts on PATH that
# write down what they are asked: dpkg-query answers from a made-up package database, and apt-get,
# sudo, id, cmake, ctest and the program built only say what they were asked.
#   ./build.sh run    installs none of the tests' packages, configures the program alone (the
#                     tests off), builds only the program and starts it;
#   ./build.sh test   installs what run installs and the tests' packages, configures with the
#                     tests on, builds everything and runs the tests;
# both install exactly the packages dpkg does not have installed (one it does not know at all
# included), through sudo unless run as root, nothing where none is missing, and ask dpkg once.
#   tools/check-build-script.sh [BUILD_SH]        (default: the build.sh beside tools/)
set -euo pipefail
build_sh=$(realpath "${1:-$(dirname "$0")/../build.sh}")

# Packages only the tests use (GoogleTest, Google Benchmark, the virtual X server, window managers
# and X tools of the desktop checks, the package's validators), and some the program cannot be
# built without.
tests_only=(libgtest-dev libbenchmark-dev xvfb xdotool openbox twm metacity mutter fluxbox
            desktop-file-utils appstream lintian)
program_needs=(cmake ninja-build g++ qt6-base-dev)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/stubs
mkdir -p "$stubs"
log=$work/log

# dpkg-query -W with a format (${Package} and ${Status}, \n for a new line) and package names,
# answered from the database $LH_STUB_DB ("name want ok status" a line, a name on two lines for a
# package of two architectures); a name it lacks is reported as dpkg-query reports it.
cat >"$stubs/dpkg-query" <<'EOF'
#!/usr/bin/env bash
echo "dpkg-query $*" >>"$LH_STUB_LOG"
format='${Package}\t${Version}\n'
names=()
for a in "$@"; do
  case "$a" in
    -W|--show) ;;
    -f=*) format=${a#-f=} ;;
    --showformat=*) format=${a#--showformat=} ;;
    -*) echo "dpkg-query stand-in: no option $a" >&2; exit 2 ;;
    *) names+=("$a") ;;
  esac
done
rc=0
for name in "${names[@]}"; do
  found=
  while read -r n status; do
    [ "$n" = "$name" ] || continue
    out=${format//'${Package}'/$n}
    printf '%b' "${out//'${Status}'/$status}"
    found=1
  done <"$LH_STUB_DB"
  [ -n "$found" ] || { echo "dpkg-query: no packages found matching $name" >&2; rc=1; }
done
exit $rc
EOF
cat >"$stubs/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get${LH_STUB_SUDO:+ (sudo)} $*" >>"$LH_STUB_LOG"
EOF
cat >"$stubs/sudo" <<'EOF'
#!/usr/bin/env bash
LH_STUB_SUDO=1 exec "$@"
EOF
cat >"$stubs/id" <<'EOF'
#!/usr/bin/env bash
[ "${1:-}" = -u ] && { echo "$LH_STUB_UID"; exit 0; }
exec /usr/bin/id "$@"
EOF
for tool in cmake ctest; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"$LH_STUB_LOG"\n' "$tool" >"$stubs/$tool"
done
chmod +x "$stubs"/*

failures=0
check() {
  if [ "$1" = 0 ]; then echo "ok    $2"; else echo "FAIL  $2"; failures=$((failures + 1)); fi
}
# The packages apt-get was asked to install, one a line, sorted.
installs() { sed -n 's/^apt-get\( (sudo)\)\? install -y -qq //p' "$log" | tr ' ' '\n' | sed '/^$/d' | sort -u; }
# Whether every package of the list is in the file (one a line), and whether none is.
all_in() { local f=$1; shift; for p in "$@"; do grep -qx -- "$p" "$f" || return 1; done; }
none_in() { local f=$1; shift; for p in "$@"; do ! grep -qx -- "$p" "$f" || return 1; done; }

# Runs build.sh in a mode as the user (uid), over the database; what the tools were asked is in $log.
run_build() {
  local mode=$1 uid=$2 db=$3
  : >"$log"
  rm -rf "$work/build"
  mkdir -p "$work/build"
  printf '#!/usr/bin/env bash\necho "program started" >>"%s"\n' "$log" >"$work/build/lingheng"
  chmod +x "$work/build/lingheng"
  PATH="$stubs:$PATH" LH_STUB_LOG=$log LH_STUB_DB=$db LH_STUB_UID=$uid LH_BUILD_DIR=$work/build \
    "$build_sh" "$mode" >"$work/out" 2>&1 || { echo "build.sh $mode failed:"; cat "$work/out"; return 1; }
}
dpkg_calls() { grep -c '^dpkg-query' "$log" || true; }
once() { echo "$1 asks dpkg once ($(dpkg_calls) dpkg-query calls)"; }

# Nothing installed: run, as a user with sudo.
: >"$work/none.db"
run_build run 1000 "$work/none.db"
installs >"$work/run.txt"
check $([ -s "$work/run.txt" ] && grep -q '^apt-get (sudo) update' "$log" && grep -q '^apt-get (sudo) install' "$log"; echo $?) \
  "run, nothing installed, as a user: apt-get update and install through sudo"
check $(none_in "$work/run.txt" "${tests_only[@]}"; echo $?) \
  "run installs none of the tests' packages (asked for: $(grep -xF -f <(printf '%s\n' "${tests_only[@]}") "$work/run.txt" | tr '\n' ' '))"
check $(all_in "$work/run.txt" "${program_needs[@]}"; echo $?) "run installs what the program is built with (${program_needs[*]})"
configure=$(grep -E '^cmake -S ' "$log" || true)
check $([ "$(grep -c '^cmake -S ' "$log")" = 1 ] && grep -q -- '-DLH_TESTS=OFF' <<<"$configure" &&
        ! grep -q -- '-DLH_TESTS=ON' <<<"$configure"; echo $?) \
  "run configures once, with the tests off ($configure)"
builds=$(grep '^cmake --build' "$log" || true)
check $([ -n "$builds" ] && ! grep -v -- '--target lingheng$' <<<"$builds" | grep -q .; echo $?) \
  "run builds the program alone ($(tr '\n' ';' <<<"$builds"))"
check $(grep -qx 'program started' "$log" && ! grep -q '^ctest' "$log"; echo $?) "run starts the program and runs no test"
check $([ "$(dpkg_calls)" = 1 ]; echo $?) "$(once run)"

# Nothing installed: test.
run_build test 1000 "$work/none.db"
installs >"$work/test.txt"
mapfile -t run_packages <"$work/run.txt"
check $(all_in "$work/test.txt" "${tests_only[@]}" "${run_packages[@]}"; echo $?) \
  "test installs what run installs and the tests' packages (missing: $(grep -vxF -f "$work/test.txt" <(printf '%s\n' "${tests_only[@]}" "${run_packages[@]}") | tr '\n' ' '))"
configure=$(grep -E '^cmake -S ' "$log" || true)
check $(grep -q -- '-DLH_TESTS=ON' <<<"$configure"; echo $?) "test configures with the tests on ($configure)"
check $(grep -qx 'cmake --build .*/build' "$log" && grep -q '^ctest' "$log"; echo $?) "test builds everything and runs the tests"
check $([ "$(dpkg_calls)" = 1 ]; echo $?) "$(once test)"

# Some installed, as root: the first package of two architectures, installed for one; the second
# removed with its settings kept; the third unknown to dpkg; the fourth known but never installed;
# every other installed. Exactly the second, third and fourth are installed, without sudo.
mapfile -t all <"$work/test.txt"
{
  echo "${all[0]} install ok installed"
  echo "${all[0]} unknown ok not-installed"
  echo "${all[1]} deinstall ok config-files"
  echo "${all[3]} unknown ok not-installed"
  for p in "${all[@]:4}"; do echo "$p install ok installed"; done
} >"$work/some.db"
run_build test 0 "$work/some.db"
expected=$(printf '%s\n' "${all[1]}" "${all[2]}" "${all[3]}" | sort)
check $([ "$(installs)" = "$expected" ] && ! grep -q '(sudo)' "$log"; echo $?) \
  "as root, exactly the packages dpkg does not have installed, without sudo (asked for: $(installs | tr '\n' ' ')$(
    grep -q '(sudo)' "$log" && echo 'through sudo ')missing: $(tr '\n' ' ' <<<"$expected"))"

# Everything installed: apt-get is not called.
printf '%s install ok installed\n' "${all[@]}" >"$work/all.db"
run_build test 1000 "$work/all.db"
check $(! grep -q '^apt-get' "$log"; echo $?) "everything installed: apt-get is not called"

echo "$failures failed"
[ "$failures" = 0 ]
