#!/usr/bin/env bash
# Makes the Debian package of a build: installs the build into a staging root under /usr
# (stripped), writes its control file with the packages of the shared libraries it links
# (dpkg-shlibdeps) and builds BUILD_DIR/lingheng_<version>_<arch>.deb, dated by
# SOURCE_DATE_EPOCH (by default the commit's time). Needs no root.
#   packaging/make-deb.sh [BUILD_DIR]     (default: build; prints the package's path)
set -euo pipefail
build=$(realpath "${1:-build}")
[ -f "$build/packaging/control" ] || { echo "$build is not a configured build folder" >&2; exit 2; }

# Every date the package records is the commit's (git), or where the sources are no checkout the
# changelog's, so that two packages of one commit are the same byte for byte.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  src=$(cd "$(dirname "$0")/.." && pwd)
  SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$build/packaging/changelog" -S Timestamp)
  export SOURCE_DATE_EPOCH
fi

umask 022
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >"$work/install.log" ||
  { cat "$work/install.log" >&2; exit 1; }
# As Debian strips its programs: without the compilers' notes either.
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/lingheng"
# Every file and folder dated by SOURCE_DATE_EPOCH, not by when it was built or checked out.
find "$root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

# dpkg's tools read the package's description and version from a debian/ folder.
mkdir -p "$work/debian" "$root/DEBIAN"
cp "$build/packaging/control" "$build/packaging/changelog" "$work/debian/"
cd "$work"
dpkg-shlibdeps -e"$root/usr/bin/lingheng"
dpkg-gencontrol -plingheng -P"$root"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb="$build/lingheng_$(dpkg-parsechangelog -S Version)_$(dpkg --print-architecture).deb"
rm -f "$build"/lingheng_*.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
