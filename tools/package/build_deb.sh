#!/usr/bin/env bash
# Makes the Debian package from a build folder whose game is already built
# (scripts/package builds it first; the install test calls this directly):
#   tools/package/build_deb.sh BUILD_DIR OUT_DIR
# writes OUT_DIR/glimmerfall_<version>_<arch>.deb and prints its path.
#
# Depends: the runtime packages of the libraries the binary links (found by
# dpkg-shlibdeps), of the ones it opens itself at first use (every soname the
# engine opens with its GLIMMER_*_LIBRARY override, found in the source), and the CJK font the
# renderer asks fontconfig for.
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
FONT_PACKAGE=fonts-wqy-microhei

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[[ -n $version ]] || { echo "build_deb: no project version in $BUILD/CMakeCache.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb="$OUT/glimmerfall_${version}_${arch}.deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
cmake --install "$BUILD" --prefix "$root/usr" >/dev/null
# As dh_strip does: no symbols, no compiler notes.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/glimmerfall"
doc="$root/usr/share/doc/glimmerfall"
gzip -9n <"$BUILD/dist/changelog" >"$doc/changelog.gz"
gzip -9n "$root/usr/share/man/man6/glimmerfall.6"
chmod -R u=rwX,go=rX "$root"
chmod 0755 "$root/usr/bin/glimmerfall"

# The linked libraries. dpkg-shlibdeps reads debian/control of the folder it runs in.
mkdir -p "$work/debian"
printf 'Source: glimmerfall\n\nPackage: glimmerfall\nArchitecture: any\n' >"$work/debian/control"
linked=$(cd "$work" && dpkg-shlibdeps -O "$root/usr/bin/glimmerfall" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[[ -n $linked ]] || { echo "build_deb: dpkg-shlibdeps found no library" >&2; exit 1; }

# The libraries opened at first use: each soname's package, with the version
# floor its shlibs file gives (a lazy library has no symbols to go by).
lazy=()
for soname in $(grep -rhoE '"lib[A-Za-z0-9_.+-]+\.so\.[0-9]+", "GLIMMER_[A-Z]+_LIBRARY"' "$SRC/engine" "$SRC/game" |
                cut -d'"' -f2 | sort -u); do
  path=$(/sbin/ldconfig -p | awk -v s="$soname" '$1 == s { print $NF; exit }')
  [[ -n $path ]] || { echo "build_deb: $soname is not installed here" >&2; exit 1; }
  pkg=$(dpkg -S "*/$(basename "$(readlink -f "$path")")" 2>/dev/null | head -1 | cut -d: -f1)
  [[ -n $pkg ]] || { echo "build_deb: no package holds $path ($soname)" >&2; exit 1; }
  base=${soname%%.so.*}
  major=${soname##*.so.}
  dep=$(dpkg-query --control-show "$pkg:$arch" shlibs 2>/dev/null |
        awk -v l="$base" -v m="$major" '$1 == l && $2 == m { $1 = ""; $2 = ""; sub(/^  /, ""); print; exit }')
  lazy+=("${dep:-$pkg}")
done
# A package both found is named once, with the stricter floor dpkg-shlibdeps gave.
depends="$linked"
for d in "${lazy[@]}"; do
  tr ',' '\n' <<<"$depends" | sed 's/ *(.*//; s/^ *//' | grep -qxF "${d%% *}" || depends+=", $d"
done
depends+=", $FONT_PACKAGE"

# Section misc, not games: Debian keeps the binaries of its games section in
# /usr/games (lintian's error otherwise), and this game installs as bin/
# under any prefix, the package's /usr too.
mkdir -p "$root/DEBIAN"
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
cat >"$root/DEBIAN/control" <<EOF
Package: glimmerfall
Version: $version
Architecture: $arch
Maintainer: Glimmerfall maintainers <maintainers@users.noreply.c-seed-1dbb8243.example>
Installed-Size: $size
Depends: $depends
Section: misc
Priority: optional
Homepage: https://glimmerfall.github.io/
Description: idle action RPG (all texts in Chinese)
 A single-player idle action RPG. The hero stands at the left, monster
 waves walk in from the right, kills pay experience and spirit stones, and
 the player spends them in a wide tree of growth systems. It runs in a
 window on SDL2.
EOF
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
