#!/usr/bin/env bash
# debian/rules' comparison of the changelog's version with project(): the
# upstream part, less an epoch, a Debian revision (-1), the marks of a native
# package's stable update (+deb12u1), backport (~bpo12+1) or non-maintainer
# upload (+nmu1) and a binNMU's +bN, is project()'s.
#   check_version.sh SOURCE_DIR PROJECT_VERSION   the checkout's own pair
#   check_version.sh SOURCE_DIR --table           a table of changelog versions
set -uo pipefail
SRC=$1
command -v dpkg-parsechangelog >/dev/null ||
  { echo "SKIPPED: dpkg-parsechangelog is not installed (Debian package dpkg-dev)"; exit 77; }
cd "$SRC" || exit 1
# A changelog version given, the changelog is not read (nor its date).
check() { make -s -f debian/rules check-project-version PROJECT_VERSION="$1" ${2:+DEB_VERSION="$2" SOURCE_DATE_EPOCH=0}; }
if [[ $2 != --table ]]; then
  check "$2" && echo "debian/changelog's version is project()'s, $2"
  exit
fi
# Each make costs a second of dpkg-architecture calls: the cases run at once.
table=$(cat <<'TABLE'
1.2.3 builds
1.2.3+b1 builds
1.2.3-1 builds
1.2.3-4+b12 builds
2:1.2.3-1 builds
1:1.2.3 builds
1.2.3+deb12u1 builds
1.2.3~deb12u1 builds
1.2.3+deb12u1+b1 builds
1.2.3~bpo12+1 builds
1.2.3~bpo12+1+b1 builds
1.2.3+nmu1 builds
1.2.3+nmu2+b1 builds
1.2.3-1+deb12u1 builds
1.2.3-1~bpo12+1 builds
1.2.3-1.1 builds
1.2.4 stops
1.2.4+deb12u1 stops
1.2.3.1 stops
1.2.3+dfsg-1 stops
1.2.3~rc1 stops
1.2.3+b1+deb12u1 stops
1.2.3+deb12u1x stops
1.2.3~bpo12 stops
1.2.3+nmu stops
TABLE
)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
n=0
while read -r changelog expected; do
  (check 1.2.3 "$changelog" >/dev/null 2>&1; echo $? >"$tmp/$n") &
  n=$((n + 1))
done <<<"$table"
wait
faults=0 n=0
while read -r changelog expected; do
  got=stops
  [[ $(cat "$tmp/$n") == 0 ]] && got=builds
  echo "changelog $changelog, project() 1.2.3: $got"
  [[ $got == "$expected" ]] || { echo "FAULT: it $got, where it $expected"; faults=1; }
  n=$((n + 1))
done <<<"$table"
exit $faults
