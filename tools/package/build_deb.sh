#!/usr/bin/env bash
# Makes the Debian package from a package tree whose game is already built
# (tools/package/build_tree.sh builds it, with Debian's flags; scripts/package
# does both):
#   tools/package/build_deb.sh TREE OUT_DIR
# writes OUT_DIR/glimmerfall_<version>_<arch>.deb and prints its path.
#
# Laid out as Debian's games are: the binary in /usr/games, the data in
# /usr/share/games/glimmerfall, Section games.
#
# Depends: the runtime packages of the libraries the binary links (found by
# dpkg-shlibdeps), of the ones it opens itself at first use (every soname the
# engine opens with its GLIMMER_*_LIBRARY override, found in the source), and
# the CJK font the renderer asks fontconfig for. Recommends: the sound and
# network libraries, without which the game plays silent and offline.
#
# Reproducible: every time in the package is SOURCE_DATE_EPOCH (from the
# environment, else the last commit's time, else the changelog's date), so
# two packages of one commit are the same bytes.
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
mkdir -p "$2"
OUT=$(cd "$2" && pwd)
FONT_PACKAGE=fonts-wqy-microhei
OPTIONAL_SONAMES=" libSDL2_mixer-2.0.so.0 libcurl.so.4 "

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$SRC" log -1 --format=%ct 2>/dev/null || true)
  [[ -n $SOURCE_DATE_EPOCH ]] ||
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*>  //p' "$SRC/dist/changelog.in" | sed -n 1p)" +%s)
fi
export SOURCE_DATE_EPOCH

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[[ -n $version ]] || { echo "build_deb: no project version in $BUILD/CMakeCache.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb="$OUT/glimmerfall_${version}_${arch}.deb"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
bin="$root/usr/games/glimmerfall"
# Installed for /usr, so that the menu entry names /usr/games/glimmerfall.
DESTDIR="$root" cmake --install "$BUILD" --prefix /usr >/dev/null
[[ -x $bin ]] || { echo "build_deb: $BUILD does not install usr/games/glimmerfall (not a package tree?)" >&2; exit 1; }
# As dh_strip does: no symbols, no compiler notes.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$bin"
doc="$root/usr/share/doc/glimmerfall"
gzip -9n <"$BUILD/dist/changelog" >"$doc/changelog.gz"
gzip -9n "$root/usr/share/man/man6/glimmerfall.6"
chmod -R u=rwX,go=rX "$root"
chmod 0755 "$bin"

# The linked libraries. dpkg-shlibdeps reads debian/control of the folder it runs in.
mkdir -p "$work/debian"
printf 'Source: glimmerfall\n\nPackage: glimmerfall\nArchitecture: any\n' >"$work/debian/control"
linked=$(cd "$work" && dpkg-shlibdeps -O "$bin" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[[ -n $linked ]] || { echo "build_deb: dpkg-shlibdeps found no library" >&2; exit 1; }

# The libraries opened at first use: each soname's package, with the version
# floor its shlibs file gives (a lazy library has no symbols to go by).
# No reader in these pipes stops early: the writer's SIGPIPE would fail the
# pipe, and the script with it, now and then.
lazy=() optional=()
for soname in $(grep -rhoE '"lib[A-Za-z0-9_.+-]+\.so\.[0-9]+", "GLIMMER_[A-Z]+_LIBRARY"' "$SRC/engine" "$SRC/game" |
                cut -d'"' -f2 | sort -u); do
  path=$(/sbin/ldconfig -p | awk -v s="$soname" '!found && $1 == s { print $NF; found = 1 }')
  [[ -n $path ]] || { echo "build_deb: $soname is not installed here" >&2; exit 1; }
  pkg=$(dpkg -S "*/$(basename "$(readlink -f "$path")")" 2>/dev/null | sed -n '1s/:.*//p')
  [[ -n $pkg ]] || { echo "build_deb: no package holds $path ($soname)" >&2; exit 1; }
  base=${soname%%.so.*}
  major=${soname##*.so.}
  dep=$(dpkg-query --control-show "$pkg:$arch" shlibs 2>/dev/null |
        awk -v l="$base" -v m="$major" '!found && $1 == l && $2 == m { $1 = ""; $2 = ""; sub(/^  /, ""); print; found = 1 }')
  if [[ $OPTIONAL_SONAMES == *" $soname "* ]]; then optional+=("${dep:-$pkg}"); else lazy+=("${dep:-$pkg}"); fi
done
# A package both found is named once, with the stricter floor dpkg-shlibdeps gave.
depends="$linked"
for d in "${lazy[@]}"; do
  tr ',' '\n' <<<"$depends" | sed 's/ *(.*//; s/^ *//' | grep -qxF "${d%% *}" || depends+=", $d"
done
depends+=", $FONT_PACKAGE"
recommends=$(IFS=,; echo "${optional[*]}" | sed 's/,/, /g')

mkdir -p "$root/DEBIAN"
# As dpkg-gencontrol counts it: each file's KiB rounded up, one per folder.
size=$(find "$root/usr" \( -type f -printf '%s\n' \) -o -printf '1024\n' | awk '{ s += int(($1 + 1023) / 1024) } END { print s }')
cat >"$root/DEBIAN/control" <<EOF
Package: glimmerfall
Version: $version
Architecture: $arch
Maintainer: Glimmerfall maintainers <maintainers@users.noreply.c-seed-1dbb8243.example>
Installed-Size: $size
Depends: $depends
Recommends: $recommends
Section: games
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
find "$root" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
