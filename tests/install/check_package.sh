#!/usr/bin/env bash
# The Debian package, made as scripts/package makes it (the game built with
# Debian's flags in BUILD_DIR/deb, a tree kept between runs): laid out as
# Debian's games are, hardened, reproducible (made twice, the binary linked
# anew and every file written again seconds later: the same bytes), its
# version, the runtime packages it depends on and recommends, and lintian
# --pedantic with nothing to say.
#   check_package.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
SRC=$1 BUILD=$2 VERSION=$3
SKIP=77
for tool in dpkg-shlibdeps dpkg-buildflags lintian readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (Debian packages dpkg-dev, lintian and binutils; scripts/setup installs them)"
    exit $SKIP
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }
tree="$BUILD/deb"

start=$SECONDS
"$SRC/tools/package/build_tree.sh" "$tree" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; echo "FAULT: the package tree did not build"; exit 1; }
echo "package tree built in $((SECONDS - start)) s"
mkdir "$tmp/one" "$tmp/two"
deb=$("$SRC/tools/package/build_deb.sh" "$tree" "$tmp/one") || { echo "FAULT: the package was not made"; exit 1; }
start=$SECONDS
sleep 1
rm -f "$tree/glimmerfall"
"$SRC/tools/package/build_tree.sh" "$tree" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; echo "FAULT: the game did not link again"; exit 1; }
again=$("$SRC/tools/package/build_deb.sh" "$tree" "$tmp/two") || { echo "FAULT: the second package was not made"; exit 1; }
echo "linked and packed again in $((SECONDS - start)) s"
if ! cmp -s "$deb" "$again"; then
  fault "two packages of one commit differ:"
  diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$again") | head -10
  diff <(dpkg-deb -I "$deb") <(dpkg-deb -I "$again") | head -10
fi

[[ $(basename "$deb") == "glimmerfall_${VERSION}_$(dpkg --print-architecture).deb" ]] || fault "named $(basename "$deb")"
[[ $(dpkg-deb -f "$deb" Version) == "$VERSION" ]] || fault "its version is $(dpkg-deb -f "$deb" Version), not $VERSION"
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fault "its section is $(dpkg-deb -f "$deb" Section), not games"

# Depends and Recommends: each a list of package names, in `rel`.
names() { dpkg-deb -f "$deb" "$1" | tr ',' '\n' | sed 's/ *(.*//; s/^ *//'; }
depends=$(names Depends) recommends=$(names Recommends)
echo "Depends: $(dpkg-deb -f "$deb" Depends)"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
while read -r field pkg; do
  list=$depends
  [[ $field == Recommends ]] && list=$recommends
  grep -qxF "$pkg" <<<"$list" || fault "$field lacks $pkg"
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

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$tmp/files"
for f in ./usr/games/glimmerfall ./usr/share/games/glimmerfall/Scenes/ ./usr/share/doc/glimmerfall/copyright \
         ./usr/share/doc/glimmerfall/changelog.gz ./usr/share/man/man6/glimmerfall.6.gz \
         ./usr/share/applications/io.github.glimmerfall.Glimmerfall.desktop; do
  grep -qxF "$f" "$tmp/files" || fault "the package lacks $f"
done
misplaced=$(grep -E '^\./usr/(bin/|share/glimmerfall/)' "$tmp/files" | head -3)
[[ -z $misplaced ]] || fault "the package holds $misplaced"

mkdir "$tmp/x"
dpkg-deb -x "$deb" "$tmp/x"
grep -qxF 'Exec=/usr/games/glimmerfall' "$tmp/x/usr/share/applications/io.github.glimmerfall.Glimmerfall.desktop" ||
  fault "the menu entry does not start /usr/games/glimmerfall"
bin="$tmp/x/usr/games/glimmerfall"
readelf -d "$bin" | grep -qE 'BIND_NOW|FLAGS_1.*NOW' || fault "the binary is not linked with -z now"
readelf -lW "$bin" | grep -q GNU_RELRO || fault "the binary has no RELRO segment"
readelf --dyn-syms -W "$bin" >"$tmp/syms"
grep -q '__stack_chk_fail' "$tmp/syms" || fault "the binary has no stack protector"
grep -qE '__[a-z_]+_chk(@|$)' <(grep -v __stack_chk_fail "$tmp/syms") || fault "the binary calls no fortified function"
[[ -z $(readelf -SW "$bin" | grep -E '\.(symtab|debug_)') ]] || fault "the binary is not stripped"
# Nor a path of the machine it was built on: the same commit built in
# another folder gives the same binary.
held=$(strings -a "$bin" | grep -F -e "$SRC" -e "$BUILD" | head -3)
[[ -z $held ]] || fault "the binary holds paths of its build: $held"

# Its info tags too, for the hardening ones (the rest of them are opinions).
lintian --pedantic --display-info --tag-display-limit 0 "$deb" >"$tmp/lintian" 2>&1
cat "$tmp/lintian"
grep -qE '^[EWP]: |^I: [^ ]+: hardening-' "$tmp/lintian" && fault "lintian --pedantic reports tags"

if ((faults)); then
  echo "$faults fault(s)"
  exit 1
fi
echo "package $(basename "$deb") is complete, hardened and reproducible; lintian --pedantic reports nothing"
