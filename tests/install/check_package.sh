#!/usr/bin/env bash
# The Debian packages as scripts/package builds them (dpkg-buildpackage on
# debian/), checked as a Debian reviewer does: built twice at once, from two
# folders, under umask 022 and 077 and two time zones, the second without a
# compiler cache (the same bytes); laid out as Debian's games are, the data in
# its own package; hardened; their versions and what they depend on and
# recommend; lintian --pedantic with nothing to say; installed into an empty
# system folder, played there to the title and removed without a trace. The
# source package (scripts/package --source) built at the same time from two
# clones under umask 022 and 077, with build trees in them: the same bytes,
# none of those trees in it, and the clones' modes as they were.
#   check_package.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
SRC=$1 BUILD=$2 VERSION=$3
SKIP=77
for tool in dpkg-buildpackage:dpkg-dev dh:debhelper lintian:lintian hardening-check:devscripts readelf:binutils; do
  if ! command -v "${tool%%:*}" >/dev/null; then
    echo "SKIPPED: ${tool%%:*} is not installed (Debian package ${tool#*:}; scripts/setup installs it)"
    exit $SKIP
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }
arch=$(dpkg --print-architecture)
main=glimmerfall_${VERSION}_$arch.deb data=glimmerfall-data_${VERSION}_all.deb dbgsym=glimmerfall-dbgsym_${VERSION}_$arch.deb

# The build folders stay in the build tree (fixed paths, so that the first
# build's compiler cache serves the next run), emptied afterwards.
check="$BUILD/package-check"
one="$check/one" two="$check/second-folder"
rm -rf "$check"
mkdir -p "$one" "$two" "$tmp/one" "$tmp/two"
jobs=$((${GLIMMER_JOBS:-$(nproc)} / 2))
((jobs > 0)) || jobs=1
launcher=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$BUILD/CMakeCache.txt" 2>/dev/null)
start=$SECONDS
(umask 022
 [[ -n $launcher ]] && export CMAKE_C_COMPILER_LAUNCHER=$launcher CMAKE_CXX_COMPILER_LAUNCHER=$launcher
 TZ=UTC GLIMMER_JOBS=$jobs GLIMMER_BUILD_DIR="$one" "$SRC/scripts/package" "$tmp/one") >"$tmp/one.log" 2>&1 &
first=$!
# Two clones of one name in two folders: the tarball's top folder is the
# tree's name. Each builds in its own build/ (a GLIMMER_BUILD_DIR of the
# caller's, such as CI's, would put the work among the clone's files).
sources=()
if git -C "$SRC" rev-parse --git-dir >/dev/null 2>&1; then
  for mask in 022 077; do
    (umask $mask
     git clone -q --no-hardlinks "$SRC" "$check/src$mask/glimmerfall" &&
       cd "$check/src$mask/glimmerfall" && mkdir -p build/deb build-asan obj-x86_64-linux-gnu &&
       touch build/CMakeCache.txt build/deb/build.log build-asan/CMakeCache.txt obj-x86_64-linux-gnu/Makefile &&
       find . -path ./build -prune -o -printf '%m %p\n' | sort >"$tmp/modes$mask.before" &&
       GLIMMER_BUILD_DIR=build scripts/package --source "$check/src$mask" &&
       find . -path ./build -prune -o -printf '%m %p\n' | sort >"$tmp/modes$mask.after") >"$tmp/src$mask.log" 2>&1 &
    sources+=("$mask:$!")
  done
fi
(umask 077
 unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER
 CCACHE_DISABLE=1 TZ=Asia/Shanghai GLIMMER_JOBS=$jobs GLIMMER_BUILD_DIR="$two" "$SRC/scripts/package" "$tmp/two") >"$tmp/two.log" 2>&1 &
second=$!
wait $first || { cat "$tmp/one.log"; fault "the packages were not built (umask 022)"; }
wait $second || { cat "$tmp/two.log"; fault "the packages were not built in a second folder (umask 077)"; }
for s in "${sources[@]}"; do
  wait "${s#*:}" || { cat "$tmp/src${s%:*}.log"; fault "the source package was not built (umask ${s%:*})"; }
done
((faults)) && exit 1
echo "packages built twice in $((SECONDS - start)) s"
if [[ -d $check/src022 ]]; then
  dsc=glimmerfall_$VERSION.dsc tarball=glimmerfall_$VERSION.tar.xz
  for f in "$dsc" "$tarball"; do
    cmp -s "$check/src022/$f" "$check/src077/$f" || fault "the source package's $f differs between umask 022 and 077"
  done
  trees=$(tar -tf "$check/src022/$tarball" | grep -E '^[^/]+/(build/.|build-|obj-|\.git/)' | head -3)
  [[ -z $trees ]] || fault "the source package holds build trees: $trees"
  odd=$(tar -tvf "$check/src022/$tarball" | awk '$1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x|lrwxrwxrwx)$/' | head -3)
  [[ -z $odd ]] || fault "the source package holds modes other than 644 and 755: $odd"
  # The clone's own files keep the modes it was made with (600 and 700
  # under umask 077).
  for mask in 022 077; do
    changed=$(diff "$tmp/modes$mask.before" "$tmp/modes$mask.after" | head -4)
    [[ -z $changed ]] || fault "building the source package changed the modes of the clone (umask $mask): $changed"
  done
  grep -q '^600 ./README.md$' "$tmp/modes077.after" || fault "the clone under umask 077 has no README.md of mode 600"
  echo "source package $dsc the same from clones under umask 022 and 077"
fi

for f in "$main" "$data" "$dbgsym"; do
  [[ -f $tmp/one/$f ]] || { fault "no $f"; continue; }
  if ! cmp -s "$tmp/one/$f" "$tmp/two/$f"; then
    fault "the two builds of $f differ:"
    diff <(dpkg-deb -c "$tmp/one/$f") <(dpkg-deb -c "$tmp/two/$f") | head -10
    diff <(dpkg-deb -I "$tmp/one/$f") <(dpkg-deb -I "$tmp/two/$f") | head -10
  fi
done
((faults)) && exit 1
deb="$tmp/one/$main" datadeb="$tmp/one/$data"

field() { dpkg-deb -f "$1" "$2"; }
for d in "$deb" "$datadeb"; do
  [[ $(field "$d" Version) == "$VERSION" ]] || fault "$(basename "$d")'s version is $(field "$d" Version), not $VERSION"
  [[ $(field "$d" Section) == games ]] || fault "$(basename "$d")'s section is $(field "$d" Section), not games"
done
[[ $(field "$deb" Architecture) == "$arch" ]] || fault "the game's package is for $(field "$deb" Architecture)"
[[ $(field "$datadeb" Architecture) == all ]] || fault "the data package is for $(field "$datadeb" Architecture), not all"
[[ $(field "$datadeb" Multi-Arch) == foreign ]] || fault "the data package is not Multi-Arch: foreign"

# Depends and Recommends: each a list of package names, in `rel`.
names() { field "$deb" "$1" | tr ',' '\n' | sed 's/ *(.*//; s/^ *//'; }
depends=$(names Depends) recommends=$(names Recommends)
echo "Depends: $(field "$deb" Depends)"
echo "Recommends: $(field "$deb" Recommends)"
tr ',' '\n' <<<"$(field "$deb" Depends)" | grep -qxF " glimmerfall-data (= $VERSION)" ||
  fault "Depends does not name glimmerfall-data (= $VERSION)"
while read -r rel pkg; do
  list=$depends
  [[ $rel == Recommends ]] && list=$recommends
  grep -qxF "$pkg" <<<"$list" || fault "$rel lacks $pkg"
done <<'LIST'
Depends libc6
Depends libstdc++6
Depends libgmp10
Depends libsdl2-2.0-0
Depends libsdl2-ttf-2.0-0
Depends libsdl2-image-2.0-0
Depends libfontconfig1
Depends fonts-wqy-microhei
Recommends libsdl2-mixer-2.0-0
Recommends libcurl4
LIST
for p in libsdl2-mixer-2.0-0 libcurl4; do grep -qxF "$p" <<<"$depends" && fault "Depends names $p (the game plays without it)"; done
grep -E -- '-dev$' <<<"$depends"$'\n'"$recommends" && fault "a development package is named"
[[ $(sort <<<"$depends" | uniq -d) == "" ]] || fault "Depends names a package twice"
# Every library the engine opens itself at first use (by the soname beside
# its GLIMMER_*_LIBRARY override) is named by its package, which no symbol
# of the binary can tell dh_shlibdeps.
for soname in $(grep -rhoE '"lib[A-Za-z0-9_.+-]+\.so\.[0-9]+", "GLIMMER_[A-Z]+_LIBRARY"' "$SRC/engine" "$SRC/game" |
                cut -d'"' -f2 | sort -u); do
  path=$(/sbin/ldconfig -p | awk -v s="$soname" '!found && $1 == s { print $NF; found = 1 }')
  pkg=$(dpkg -S "*/$(basename "$(readlink -f "$path")")" 2>/dev/null | sed -n '1s/:.*//p')
  [[ -n $pkg ]] || { fault "no installed package holds $soname"; continue; }
  grep -qxF "$pkg" <<<"$depends"$'\n'"$recommends" || fault "the game opens $soname, but neither Depends nor Recommends names $pkg"
done

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$tmp/files"
dpkg-deb -c "$datadeb" | awk '{ print $6 }' >"$tmp/datafiles"
for f in ./usr/games/glimmerfall ./usr/share/doc/glimmerfall/copyright ./usr/share/doc/glimmerfall/changelog.gz \
         ./usr/share/man/man6/glimmerfall.6.gz ./usr/share/applications/io.github.glimmerfall.Glimmerfall.desktop \
         ./usr/share/metainfo/io.github.glimmerfall.Glimmerfall.metainfo.xml \
         ./usr/share/icons/hicolor/scalable/apps/io.github.glimmerfall.Glimmerfall.svg; do
  grep -qxF "$f" "$tmp/files" || fault "the game's package lacks $f"
done
for f in ./usr/share/games/glimmerfall/Scenes/ ./usr/share/doc/glimmerfall-data/copyright; do
  grep -qxF "$f" "$tmp/datafiles" || fault "the data package lacks $f"
done
misplaced=$(grep -E '^\./usr/(bin/|share/glimmerfall/|share/games/)' "$tmp/files" | head -3)
[[ -z $misplaced ]] || fault "the game's package holds $misplaced"
misplaced=$(grep -vE '^\./(usr/(share/(games/(glimmerfall/.*)?|doc/(glimmerfall-data/.*)?)?)?)?$' "$tmp/datafiles" | head -3)
[[ -z $misplaced ]] || fault "the data package holds $misplaced"

mkdir "$tmp/x"
dpkg-deb -x "$deb" "$tmp/x"
grep -qxF 'Exec=/usr/games/glimmerfall' "$tmp/x/usr/share/applications/io.github.glimmerfall.Glimmerfall.desktop" ||
  fault "the menu entry does not start /usr/games/glimmerfall"
bin="$tmp/x/usr/games/glimmerfall"
# Control-flow protection is asked for where the toolchain can mark a binary
# at all: on Debian 12 the C library's start files carry no CET marks, so the
# linker drops the compiler's and no binary linked there has them. Its
# branch-target instructions are counted instead (a binary built without
# -fcf-protection has only the start files' few).
printf 'int main(void) { return 0; }\n' >"$tmp/cet.c"
cfprotection=--nocfprotection
if cc -fcf-protection "$tmp/cet.c" -o "$tmp/cet" 2>/dev/null && hardening-check -q "$tmp/cet" >/dev/null 2>&1; then
  cfprotection=
else
  echo "this toolchain links no control-flow marks (the C start files carry none): hardening-check --nocfprotection"
fi
hardening-check $cfprotection "$bin" || fault "hardening-check fails the packaged binary"
# hardening-check knows stack-clash protection only by a probing loop, which
# no function of the game needs; the compile flags every unit was built with
# are in the debug package's producer lines instead.
mkdir "$tmp/dbg"
dpkg-deb -x "$tmp/one/$dbgsym" "$tmp/dbg"
find "$tmp/dbg/usr/lib/debug" -type f -name '*.debug' -exec readelf --debug-dump=info {} + 2>/dev/null |
  sed -n 's/.*DW_AT_producer *: *\(([^)]*): \)\{0,1\}//p' >"$tmp/producers"
units=$(grep -c . "$tmp/producers")
for flag in -fstack-clash-protection -fcf-protection; do
  without=$(grep -cv -e "$flag" "$tmp/producers")
  echo "$units compiled units, $without of them without $flag"
  ((units > 0 && without == 0)) || fault "the packaged binary's units were not all built with $flag"
done
endbr=$(objdump -d --no-show-raw-insn "$bin" | grep -c endbr64)
echo "the packaged binary has $endbr endbr64 instructions"
((endbr > 1000)) || fault "the packaged binary was built without -fcf-protection ($endbr endbr64 instructions)"
[[ -z $(readelf -SW "$bin" | grep -E '\.(symtab|debug_)') ]] || fault "the binary is not stripped"
# Nor a path of the machine it was built on.
held=$(strings -a "$bin" | grep -F -e "$SRC" -e "$BUILD" -e "$one" -e "$two" | head -3)
[[ -z $held ]] || fault "the binary holds paths of its build: $held"

# Its info tags too, for the hardening ones (the rest of them are opinions).
lintian --pedantic --display-info --tag-display-limit 0 "$deb" "$datadeb" >"$tmp/lintian" 2>&1
cat "$tmp/lintian"
grep -qE '^[EWP]: |^I: [^ ]+: hardening-' "$tmp/lintian" && fault "lintian --pedantic reports tags"

# Installed into an empty system folder (its own dpkg database: nothing of
# this machine's), started from there to the title, and removed.
root="$tmp/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
pkgdpkg() { dpkg --root="$root" --log=/dev/null --force-not-root --force-depends "$@" >"$tmp/dpkg.log" 2>&1 ||
            { cat "$tmp/dpkg.log"; fault "dpkg $*"; }; }
pkgdpkg -i "$datadeb" "$deb"
printf 'frames 90\nactive @UIStart/ContentRoot/StartGameBtn\n' >"$tmp/title.txt"
out=$(cd "$tmp" && XDG_DATA_HOME="$tmp/xdg" "$root/usr/games/glimmerfall" --headless --server http://127.0.0.1:9 \
      --script "$tmp/title.txt" 2>"$tmp/err")
[[ $out == *"active @UIStart/ContentRoot/StartGameBtn = true"* ]] ||
  fault "the installed game did not reach the title: $out $(head -5 "$tmp/err")"
pkgdpkg --purge glimmerfall glimmerfall-data
left=$(cd "$root" && find . -mindepth 1 ! -path './var/lib/dpkg*' ! -path './var' ! -path './var/lib' | head -5)
[[ -z $left ]] || fault "removing the packages left $left"

if ((faults)); then
  echo "$faults fault(s)"
  exit 1
fi
rm -rf "$check"
echo "packages $main and $data are complete, hardened and reproducible; lintian --pedantic reports nothing"
