#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12. Each mode first installs the Debian packages it needs
# that are missing (with sudo when not run as root).
#   ./build.sh run      what the program needs; builds the program alone and starts it
#   ./build.sh test     that and the test tools; builds everything and runs every test
#   ./build.sh package  what the program needs; builds a Release of the program and the files of
#                       its desktop entry and writes the Debian package
#                       build/lingheng_<version>_<arch>.deb
# Environment: LH_BUILD_DIR (default build), LH_SANITIZE=ON for AddressSanitizer and
# UndefinedBehaviorSanitizer, LH_WERROR=ON to make warnings errors (on by default under CI).
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
  run|test|package) ;;
  *) echo "usage: $0 run|test|package" >&2; exit 2 ;;
esac

# The program's build and run: compiler and build tools, Qt (its SVG module paints the package's
# icons), the X11 libraries the view places windows with, Debian's hardening flags (dpkg-dev),
# lld (lays out the start-up functions side by side), the faces the program draws with and Qt's
# Chinese strings.
program_packages=(cmake ninja-build g++ pkg-config dpkg-dev lld
                  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins libgl-dev
                  libxcb1-dev libxcb-xfixes0-dev libxcb-shape0-dev
                  fonts-arphic-uming fonts-noto-cjk fonts-liberation2 qt6-translations-l10n)
# The tests' own: GoogleTest and Google Benchmark, Python for the generators' and the package's
# checks, clang for the fuzz targets, the virtual X server, window managers and X tools of the
# desktop checks, and Debian's validators of the package.
test_packages=(python3 libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
               xvfb openbox twm fluxbox mutter metacity dbus-daemon xdotool x11-xserver-utils
               desktop-file-utils appstream lintian librsvg2-bin)
packages=("${program_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}")

# Which are missing, asked of dpkg in one call (one a package takes seconds on a busy machine): a
# package counts as there only where dpkg has it installed; one it does not know at all is missing.
declare -A installed=()
while read -r name status; do
  if [ "$status" = "install ok installed" ]; then installed[$name]=1; fi
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
# Installing needs root: as root, or through sudo.
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  as_root_instead() {
    echo "As root, run" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    echo "then $0 $mode again." >&2
    exit 1
  }
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
      { echo "Installing them needs root; this is not root, and there is no sudo." >&2; as_root_instead; }
    as_root=(sudo)
  fi
  { "${as_root[@]}" apt-get update -qq &&
      "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"; } ||
    { echo "Installing them failed (it needs root or sudo)." >&2; as_root_instead; }
fi

build_dir=${LH_BUILD_DIR:-build}
if [ "$mode" = package ] && [ "${LH_SANITIZE:-OFF}" = ON ]; then
  echo "a package is made of a Release build, not of a sanitizer build" >&2
  exit 2
fi
werror=${LH_WERROR:-$([ -n "${CI:-}" ] && echo ON || echo OFF)}
build_type=Release
[ "${LH_SANITIZE:-OFF}" = ON ] && build_type=RelWithDebInfo
# The tests, their harnesses and the benchmarks only where they run; the program is built the
# same either way.
tests=OFF
[ "$mode" = test ] && tests=ON
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DLH_WERROR="$werror" -DLH_SANITIZE="${LH_SANITIZE:-OFF}" -DLH_TESTS="$tests"
case "$mode" in
  run)
    cmake --build "$build_dir" --target lingheng
    exec "$build_dir/lingheng" ;;
  package)
    # What the package holds: the program and the files of its desktop entry.
    cmake --build "$build_dir" --target lingheng lingheng-desktop-files
    exec packaging/make-deb.sh "$build_dir" ;;
esac
cmake --build "$build_dir"
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)"
