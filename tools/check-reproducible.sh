#!/usr/bin/env bash
# Builds the package of this commit a second time, from a clone of the commit in another folder,
# and compares it byte for byte with the package of this checkout's build: what the package holds
# must depend neither on the folders nor on the time it was built in. CI runs it after the tests.
#   tools/check-reproducible.sh [BUILD_DIR]     (default: build, a Release already built)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  echo "the checkout differs from its commit; commit (or stash) first:" >&2
  git status --short >&2
  exit 2
fi

other=$(mktemp -d)
trap 'rm -rf "$other"' EXIT
first=$(packaging/make-deb.sh "$build")
cp "$first" "$other/first.deb"
git clone -q --no-checkout . "$other/src"
git -C "$other/src" checkout -q --detach "$(git rev-parse HEAD)"
echo "building the package again in $other/src"
second=$(cd "$other/src" && ./build.sh package 2>&1 | tee "$other/build.log" | tail -1) ||
  { tail -30 "$other/build.log"; exit 1; }

if cmp -s "$other/first.deb" "$second"; then
  echo "ok    the package built in $other/src is the same byte for byte: $(sha256sum <"$second" | cut -c1-16)"
  exit 0
fi
echo "FAIL  the package built in $other/src differs from $first"
mkdir "$other/a" "$other/b"
dpkg-deb -R "$other/first.deb" "$other/a"
dpkg-deb -R "$second" "$other/b"
diff -r "$other/a" "$other/b" | head -20 || true
exit 1
