#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the files a Linux desktop needs and
# nothing of the tests or tools (the data under share/games/), a menu entry
# naming this install's binary, the installed game moved to another prefix and
# started headless from another folder to the title (with its data in the
# older place too), the one-line error when its data is gone, and the desktop
# entry and AppStream file through Debian's own validators; in a hardened build
# (HARDENED 1: an optimised build type) the binary through hardening-check.
#   check_install.sh SOURCE_DIR BUILD_DIR VERSION HARDENED
set -uo pipefail
SRC=$1 BUILD=$2 VERSION=$3 HARDENED=$4
ID=io.github.glimmerfall.Glimmerfall
SKIP=77
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
faults=0
fault() { echo "FAULT: $*"; faults=$((faults + 1)); }

cmake --install "$BUILD" --prefix "$tmp/usr" >/dev/null || { echo "FAULT: cmake --install failed"; exit 1; }

# Everything installed, as paths below the prefix, against what must be there.
(cd "$tmp/usr" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$tmp/have"
{
  echo bin/glimmerfall
  (cd "$SRC/assets" && find . -type f ! -name '*.py' ! -path '*/__pycache__/*' | sed 's|^\./|share/games/glimmerfall/|')
  echo "share/applications/$ID.desktop"
  echo "share/metainfo/$ID.metainfo.xml"
  for n in 16 22 24 32 48 64 128 256 512; do echo "share/icons/hicolor/${n}x$n/apps/$ID.png"; done
  echo "share/icons/hicolor/scalable/apps/$ID.svg"
  echo share/man/man6/glimmerfall.6
  echo share/doc/glimmerfall/copyright
} | sort >"$tmp/want"
if ! diff -u "$tmp/want" "$tmp/have" >"$tmp/diff"; then
  fault "the installed files differ from the list (- missing, + not wanted):"
  grep -E '^[-+][^-+]' "$tmp/diff" | head -40
fi

# The menu entry starts this install's binary, not what PATH finds.
exec_line=$(grep '^Exec=' "$tmp/usr/share/applications/$ID.desktop")
[[ $exec_line == "Exec=$tmp/usr/bin/glimmerfall" ]] || fault "the menu entry says '$exec_line', not Exec=$tmp/usr/bin/glimmerfall"

# The install works wherever its prefix is moved, from any working folder.
mv "$tmp/usr" "$tmp/moved"
mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere" || exit 1
bin="$tmp/moved/bin/glimmerfall"
out=$("$bin" --version)
[[ $out == "glimmerfall $VERSION" ]] || fault "--version printed '$out', not 'glimmerfall $VERSION'"

printf 'frames 90\nactive @UIStart/ContentRoot/StartGameBtn\n' >"$tmp/title.txt"
# No --data-dir: the saves and the log go to the XDG data folder.
out=$(XDG_DATA_HOME="$tmp/xdg" "$bin" --headless --server http://127.0.0.1:9 --script "$tmp/title.txt" 2>"$tmp/err")
rc=$?
[[ $rc -eq 0 ]] || fault "the moved install exited $rc: $(head -5 "$tmp/err")"
[[ $out == *"active @UIStart/ContentRoot/StartGameBtn = true"* ]] ||
  fault "the moved install did not reach the title: $out $(head -5 "$tmp/err")"
[[ -s $tmp/xdg/glimmerfall/glimmerfall.log ]] || fault "no log in \$XDG_DATA_HOME/glimmerfall"
[[ -z $(ls -A "$tmp/elsewhere") ]] || fault "the run wrote into its working folder: $(ls -A "$tmp/elsewhere")"

# An install of the older layout (the data in share/glimmerfall) still runs.
mv "$tmp/moved/share/games/glimmerfall" "$tmp/moved/share/glimmerfall"
out=$(XDG_DATA_HOME="$tmp/xdg" "$bin" --headless --server http://127.0.0.1:9 --script "$tmp/title.txt" 2>"$tmp/err")
[[ $out == *"active @UIStart/ContentRoot/StartGameBtn = true"* ]] ||
  fault "with its data in share/glimmerfall the install did not reach the title: $out $(head -5 "$tmp/err")"

mv "$tmp/moved/share/glimmerfall" "$tmp/gone"
"$bin" --headless --data-dir "$tmp/data" --frames 1 >/dev/null 2>"$tmp/err"
rc=$?
[[ $rc -eq 1 ]] || fault "with its data gone the game exited $rc, not 1"
lines=$(wc -l <"$tmp/err")
[[ $lines -eq 1 ]] || fault "with its data gone the game wrote $lines lines, not one: $(cat "$tmp/err")"
grep -qF "$tmp/moved/share/games/glimmerfall" "$tmp/err" || fault "the error does not name $tmp/moved/share/games/glimmerfall: $(cat "$tmp/err")"
mv "$tmp/gone" "$tmp/moved/share/games/glimmerfall"

# The manual page installed is the one written from the binary's tables: its
# OPTIONS are what --help lists.
man="$tmp/moved/share/man/man6/glimmerfall.6"
grep -qE '^@[A-Z_]+@$' "$man" && fault "the installed manual page is its template"
for opt in $("$bin" --help | sed -n 's/^ *\(-[A-Za-z], \)\{0,1\}--\([a-z-]*\).*/\2/p'); do
  grep -qF -- "\-\-${opt//-/\\-}" "$man" || fault "the installed manual page does not list --$opt"
done

# The newest release of the AppStream file is the project's version.
grep -q "<release version=\"$VERSION\"" "$tmp/moved/share/metainfo/$ID.metainfo.xml" ||
  fault "the metainfo's releases do not list $VERSION"

# No address on the web holds the game's pictures: a screenshot it names is a
# file the install holds, by its installed path.
while read -r shot; do
  [[ -z $shot ]] && continue
  [[ $shot == /*/share/* && -f $tmp/moved/share/${shot#*/share/} ]] ||
    fault "the metainfo names the screenshot $shot, which the install does not hold"
done < <(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$tmp/moved/share/metainfo/$ID.metainfo.xml")

missing=()
# An optimised build installs a hardened binary. Control-flow protection is
# asked for where the toolchain can mark a binary at all: Debian 12's C
# library start files carry no CET marks, so no binary linked there has them.
if [[ $HARDENED == 1 ]]; then
  if command -v hardening-check >/dev/null; then
    printf 'int main(void) { return 0; }\n' >"$tmp/cet.c"
    cfprotection=--nocfprotection
    if cc -fcf-protection "$tmp/cet.c" -o "$tmp/cet" 2>/dev/null && hardening-check -q "$tmp/cet" >/dev/null 2>&1; then
      cfprotection=
    fi
    hardening-check $cfprotection "$bin" || fault "the installed binary is not hardened"
  else
    missing+=(devscripts)
  fi
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp/moved/share/applications/$ID.desktop" || fault "desktop-file-validate"
else
  missing+=(desktop-file-utils)
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$tmp/moved/share/metainfo/$ID.metainfo.xml" || fault "appstreamcli validate"
else
  missing+=(appstream)
fi

if ((faults)); then
  echo "$faults fault(s)"
  exit 1
fi
if ((${#missing[@]})); then
  echo "SKIPPED: the checkers are not installed (Debian packages ${missing[*]}; scripts/setup installs them)"
  exit $SKIP
fi
echo "install is complete and runs from a moved prefix"
