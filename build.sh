#!/usr/bin/env bash
# Set-up, build, run and test on Debian 12.
#   ./build.sh run    install what is missing, build, start lingheng
#   ./build.sh test   install what is missing, build, run every test
#   ./build.sh package  install what is missing, build a Release, write the Debian package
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

packages=(cmake ninja-build g++ pkg-config python3 qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins
          libgl-dev libxcb1-dev libxcb-xfixes0-dev libxcb-shape0-dev libgtest-dev libbenchmark-dev fonts-arphic-uming fonts-noto-cjk fonts-liberation2
          qt6-translations-l10n clang libclang-rt-14-dev lld
          xvfb openbox twm fluxbox mutter metacity dbus-daemon xdotool x11-xserver-utils
          desktop-file-utils appstream lintian dpkg-dev librsvg2-bin)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

build_dir=${LH_BUILD_DIR:-build}
if [ "$mode" = package ] && [ "${LH_SANITIZE:-OFF}" = ON ]; then
  echo "a package is made of a Release build, not of a sanitizer build" >&2
  exit 2
fi
werror=${LH_WERROR:-$([ -n "${CI:-}" ] && echo ON || echo OFF)}
build_type=Release
[ "${LH_SANITIZE:-OFF}" = ON ] && build_type=RelWithDebInfo
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  -DLH_WERROR="$werror" -DLH_SANITIZE="${LH_SANITIZE:-OFF}"
if [ "$mode" = package ]; then
  # What the package holds: the program and the files of its desktop entry.
  cmake --build "$build_dir" --target lingheng lingheng-desktop-files
  exec packaging/make-deb.sh "$build_dir"
fi
cmake --build "$build_dir"

if [ "$mode" = run ]; then
  exec "$build_dir/lingheng"
fi
cd "$build_dir"
ctest --output-on-failure -j"$(nproc)"
