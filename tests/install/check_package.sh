#!/usr/bin/env bash
# The Debian package of the built game: its version, the runtime packages it
# depends on (those of the libraries the game opens itself at first use and
# the CJK font included, no development package), its files, and lintian with
# no error.
#   check_package.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
SRC=$1 BUILD=$2 VERSION=$3
SKIP=77
for tool in dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian packages dpkg-dev and lintian; scripts/setup installs them)"
    exit $SKIP
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

deb=$("$SRC/tools/package/build_deb.sh" "$BUILD" "$tmp") || { echo "FAULT: the package was not made"; exit 1; }
[[ $(basename "$deb") == "glimmerfall_${VERSION}_$(dpkg --print-architecture).deb" ]] || fault "named $(basename "$deb")"
[[ $(dpkg-deb -f "$deb" Version) == "$VERSION" ]] || fault "its version is $(dpkg-deb -f "$deb" Version), not $VERSION"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<<"$depends" | sed 's/ *(.*//; s/^ *//')
for p in libc6 libstdc++6 libgmp10 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 \
         libfontconfig1 libcurl4 fonts-wqy-microhei; do
  grep -qxF "$p" <<<"$names" || fault "Depends lacks $p"
done
grep -E -- '-dev$' <<<"$names" && fault "Depends names a development package"
[[ $(sort <<<"$names" | uniq -d) == "" ]] || fault "Depends names a package twice"

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$tmp/files"
for f in ./usr/bin/glimmerfall ./usr/share/glimmerfall/Scenes/ ./usr/share/doc/glimmerfall/copyright \
         ./usr/share/doc/glimmerfall/changelog.gz ./usr/share/man/man6/glimmerfall.6.gz; do
  grep -qxF "$f" "$tmp/files" || fault "the package lacks $f"
done

lintian --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1
cat "$tmp/lintian"
grep -q '^E: ' "$tmp/lintian" && fault "lintian reports errors"

if ((faults)); then
  echo "$faults fault(s)"
  exit 1
fi
echo "package $(basename "$deb") is complete; lintian reports no error"
