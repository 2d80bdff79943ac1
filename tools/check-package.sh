#!/usr/bin/env bash
# Builds the Debian package of a build folder and checks it with Debian's own tools: the paths it
# installs, its Depends, the menu entry (desktop-file-validate), the AppStream metadata
# (appstreamcli), lintian (no error; each warning named in the README with its reason), and that
# the program unpacked from it starts. Needs no root.
#   tools/check-package.sh BUILD_DIR APP_ID DEB_VERSION      (ctest runs it as the `package` test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:?usage: $0 BUILD_DIR APP_ID DEB_VERSION}")
app_id=${2:?}
version=${3:?}

passes=0
failures=0
check() {  # check WHAT COMMAND...: one line per check, its output shown when it fails
  local what=$1 out
  shift
  if out=$("$@" 2>&1); then
    echo "ok    $what"
    passes=$((passes + 1))
  else
    echo "FAIL  $what"
    [ -n "$out" ] && sed 's/^/      /' <<<"$out"
    failures=$((failures + 1))
  fi
  return 0
}

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

deb=$(packaging/make-deb.sh "$build")
arch=$(dpkg --print-architecture)
named() {
  [ "$deb" = "$build/lingheng_${version}_$arch.deb" ] && [ -f "$deb" ] || { echo "written: $deb"; return 1; }
  [ "$(dpkg-deb -f "$deb" Package Version Architecture)" = "$(printf 'Package: lingheng\nVersion: %s\nArchitecture: %s' "$version" "$arch")" ]
}
check "the package lingheng $version for $arch is $build/lingheng_${version}_$arch.deb" named
dpkg-deb --info "$deb" control
echo "size: $(stat -c %s "$deb") bytes"

# The files it installs: these and no others.
expected_files() {
  echo ./usr/bin/lingheng
  echo "./usr/share/applications/$app_id.desktop"
  echo "./usr/share/metainfo/$app_id.metainfo.xml"
  for side in 16 24 32 48 64 128 256; do
    echo "./usr/share/icons/hicolor/${side}x$side/apps/$app_id.png"
  done
  echo "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  echo ./usr/share/doc/lingheng/copyright
  echo ./usr/share/doc/lingheng/changelog.Debian.gz
}
files_match() {
  diff <(expected_files | sort) <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
}
check "dpkg-deb -c: the program, menu entry, metadata, icons at each side and scalable, copyright and changelog" files_match

# What the program needs: the shared libraries' packages, found by dpkg-shlibdeps with their
# versions, and what it loads at run time that no library pulls in.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
depends_on() {  # depends_on PACKAGE [versioned]
  local entry
  while read -r entry; do
    [ "${entry%% *}" = "$1" ] || continue
    if [ -z "${2:-}" ] || [[ "$entry" == *"(>= "* ]]; then return 0; fi
  done < <(tr ',' '\n' <<<"$depends" | sed 's/^ *//')
  echo "no $1 ${2:+with a version }in: $depends"
  return 1
}
for p in libqt6core6 libqt6gui6 libqt6widgets6 libc6 libstdc++6; do
  check "dpkg-deb -f Depends: $p with its version, as dpkg-shlibdeps found it" depends_on "$p" versioned
done
for p in qt6-qpa-plugins fonts-arphic-uming fonts-noto-cjk fonts-liberation2 qt6-translations-l10n; do
  check "dpkg-deb -f Depends: $p" depends_on "$p"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
entry=$root/usr/share/applications/$app_id.desktop
silent() {  # succeeds and prints nothing
  local out
  out=$("$@" 2>&1) && [ -z "$out" ] || { echo "${out:-exit status $?}"; return 1; }
}
check "desktop-file-validate prints nothing" silent desktop-file-validate "$entry"
entry_names_shipped() {
  local exec icon
  exec=$(sed -n 's/^Exec=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ -x "$root/usr/bin/$exec" ] || { echo "Exec=$exec is not in /usr/bin"; return 1; }
  [ "$icon" = "$app_id" ] && [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
    { echo "Icon=$icon is not the package's icon $app_id"; return 1; }
}
check "the menu entry starts the packaged program and shows its icon" entry_names_shipped
# Each icon is what its folder says: a PNG of that side, and an SVG drawing, which librsvg (what
# the desktop's menus draw it with) renders.
icons_as_named() {
  python3 - "$root/usr/share/icons/hicolor" "$app_id" <<'EOF'
import struct, sys, xml.etree.ElementTree as ET
base, app = sys.argv[1:3]
wrong = []
for side in (16, 24, 32, 48, 64, 128, 256):
    with open(f"{base}/{side}x{side}/apps/{app}.png", "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", head[16:24]) != (side, side):
        wrong.append(f"{side}x{side}: not a PNG of {side} x {side}")
svg = ET.parse(f"{base}/scalable/apps/{app}.svg").getroot()
if svg.tag != "{http://www.w3.org/2000/svg}svg" or svg.get("viewBox") != "0 0 256 256":
    wrong.append("scalable: not an SVG drawing of 256 x 256")
print("\n".join(wrong))
sys.exit(1 if wrong else 0)
EOF
}
check "the icons: a PNG of each side, an SVG drawing" icons_as_named
if command -v rsvg-convert >/dev/null; then
  svg_renders() {
    rsvg-convert -w 48 -h 48 -o "$work/icon-48.png" "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" &&
      [ "$(od -An -tx1 -j16 -N8 "$work/icon-48.png" | tr -d ' \n')" = 0000003000000030 ]
  }
  check "rsvg-convert renders the scalable icon at 48 x 48" svg_renders
fi
check "appstreamcli validate --no-net" appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
check "appstreamcli validate-tree --no-net: the menu entry the metadata names is there" \
  appstreamcli validate-tree --no-net "$root"

# lintian: no error; a warning is accepted only where the README names it with its reason.
lintian_out=$(lintian "$deb" 2>&1) && lintian_status=0 || lintian_status=$?
echo "lintian:"
sed 's/^/      /' <<<"${lintian_out:-(nothing)}"
check "lintian reports no error" test "$lintian_status" = 0 -a -z "$(grep '^E: ' <<<"$lintian_out")"
warnings_named() {
  local tag missing=0
  for tag in $(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' <<<"$lintian_out" | sort -u); do
    grep -qF "\`$tag\`" README.md || { echo "lintian's $tag is not named in README.md"; missing=1; }
  done
  return $missing
}
check "every lintian warning is named in the README with its reason" warnings_named

# The program unpacked from the package starts and is still running a few seconds later.
mkdir -m 700 "$work/run"
XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen "$root/usr/bin/lingheng" >"$work/run.log" 2>&1 &
pid=$!
sleep 4
running() { kill -0 "$pid" 2>/dev/null || { cat "$work/run.log"; return 1; }; }
check "the unpacked program is still running after 4 seconds" running
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
