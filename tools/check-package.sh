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

# lintian: no error; a warning is accepted only where the README names it with its reason. Its
# notes and any overridden tag are shown too, for the hardening check below.
lintian_out=$(lintian --display-info --show-overrides "$deb" 2>&1) && lintian_status=0 || lintian_status=$?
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
no_hardening_tag() { ! grep -E '^[A-Z]: [^:]*: hardening-' <<<"$lintian_out"; }
check "lintian reports no hardening tag, as a warning, a note or overridden" no_hardening_tag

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

# The packaged program as Debian builds its own: position independent, its relocated data made
# read-only (RELRO) after binding every symbol at start, the stack protector in its functions.
program=$root/usr/bin/lingheng
elf_header=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
dynamic_symbols=$(readelf --dyn-syms -W "$program")
position_independent() {
  grep -Eq '^ *Type: +DYN ' <<<"$elf_header" && grep -Eq '\(FLAGS_1\) +Flags:.* PIE( |$)' <<<"$dynamic" ||
    { grep -E 'Type:|FLAGS' <<<"$elf_header"$'\n'"$dynamic"; return 1; }
}
check "readelf: the program is position independent (ELF type DYN, FLAGS_1 PIE)" position_independent
bound_now() {
  grep -Eq '\(FLAGS\) +.*BIND_NOW' <<<"$dynamic" && grep -Eq '\(FLAGS_1\) +Flags:.* NOW( |$)' <<<"$dynamic" ||
    { grep FLAGS <<<"$dynamic"; return 1; }
}
check "readelf: the program binds every symbol at start (FLAGS BIND_NOW, FLAGS_1 NOW)" bound_now
check "readelf: the program has a GNU_RELRO segment" grep -q GNU_RELRO <(readelf -lW "$program")
check "readelf: the program calls __stack_chk_fail (the stack protector)" grep -q ' __stack_chk_fail' <<<"$dynamic_symbols"
# A call is fortified only where the compiler knows the size of its destination; this program's
# copies go into the buffers of strings and containers, so it may well hold none (no __*_chk
# import). Its objects must all have been compiled with the flags that would fortify one.
fortified=$(grep -Eo ' __[a-z_]+_chk\b' <<<"$dynamic_symbols" | sort -u | tr -d ' ' | tr '\n' ' ' || true)
echo "fortified calls (__*_chk) the program imports: ${fortified:-none}"
compiled_with_debian_flags() {
  python3 - "$build/compile_commands.json" "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)" \
    "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)" <<'PY'
import json, re, shlex, sys
commands, cppflags, cxxflags = sys.argv[1], sys.argv[2], sys.argv[3]
# Optimisation and debug information are the build type's, the build's folders are mapped apart,
# and a sanitizer build leaves out _FORTIFY_SOURCE, which hides faults from the sanitizers.
wanted = [f for f in shlex.split(cppflags + " " + cxxflags) if not re.match(r"-(O|g|ffile-prefix-map=)", f)]
program = re.compile(r"CMakeFiles/(lingheng|lingheng_app|lingheng_view|lingheng_view_resources_\d+|lingheng_model|"
                     r"lingheng_typeface)\.dir/")
entries = [(e["file"], shlex.split(e["command"])) for e in json.load(open(commands))]
entries = [(source, flags) for source, flags in entries if program.search(flags[flags.index("-o") + 1])]
missing = 0
for source, flags in entries:
    sanitized = any(f.startswith("-fsanitize=") for f in flags)
    lacking = [f for f in wanted if f not in flags and not (sanitized and f.startswith("-D_FORTIFY_SOURCE="))]
    if lacking:
        missing += 1
        if missing <= 10:
            print(source, "compiled without", " ".join(lacking))
sys.exit(1 if missing or not entries else 0)
PY
}
check "compile_commands.json: the program's objects compiled with dpkg-buildflags' CPPFLAGS and CXXFLAGS" \
  compiled_with_debian_flags

# Two packages made of one build are the same byte for byte (their dates are the commit's, not
# the clock's), and the program holds no path of the folders it was built in.
cp "$deb" "$work/first.deb"
sleep 1
packaging/make-deb.sh "$build" >/dev/null
check "a second package made of this build is the same byte for byte" cmp "$work/first.deb" "$deb"
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null ||
  dpkg-parsechangelog -l "$build/packaging/changelog" -S Timestamp)}
dated_by_commit() {
  python3 - "$deb" "$epoch" <<'PY'
import io, lzma, sys, tarfile
deb, epoch = sys.argv[1], int(sys.argv[2])
data = open(deb, "rb").read()
assert data.startswith(b"!<arch>\n")
wrong, at = [], 8
while at < len(data):
    header = data[at:at + 60]
    name, mtime, size = header[:16].decode().strip(), int(header[16:28]), int(header[48:58])
    member = data[at + 60:at + 60 + size]
    if mtime != epoch:
        wrong.append("%s dated %d" % (name, mtime))
    if name.endswith(".tar.xz"):
        with tarfile.open(fileobj=io.BytesIO(lzma.decompress(member))) as tar:
            wrong += ["%s: %s dated %d" % (name, m.name, m.mtime) for m in tar if m.mtime != epoch]
    at += 60 + size + size % 2
for w in wrong[:10]:
    print(w)
sys.exit(1 if wrong else 0)
PY
}
check "every member and file of the package is dated by the commit ($epoch)" dated_by_commit
no_build_path() {
  local path found=0
  for path in "$PWD" "$build"; do
    if grep -aqF "$path" "$program"; then
      echo "$path in the program:"
      strings -a "$program" | grep -F "$path" | head -5
      found=1
    fi
  done
  return $found
}
if grep -q '^LH_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
  # The sanitizers' reports name the source files where a fault lies; no package ships from here.
  echo "skip  the program names neither the source folder nor the build folder (a sanitizer build)"
else
  check "the program names neither the source folder nor the build folder" no_build_path
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
