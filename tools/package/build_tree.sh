#!/usr/bin/env bash
# Configures (once) and builds the game the Debian package is made of:
#   tools/package/build_tree.sh TREE
# TREE is a build folder of its own, since the package's game is built with
# Debian's flags (dpkg-buildflags with every hardening feature: the stack
# protector, fortified libc calls, -z relro -z now) and installs its binary
# in games/. Later calls only rebuild what changed.
#   GLIMMER_JOBS   parallel jobs (default: every core)
set -euo pipefail
[[ $# -eq 1 ]] || { echo "usage: $0 TREE" >&2; exit 2; }
SRC=$(cd "$(dirname "$0")/../.." && pwd)
TREE=$1
JOBS=${GLIMMER_JOBS:-$(nproc)}
command -v dpkg-buildflags >/dev/null || { echo "build_tree: dpkg-buildflags is missing (Debian package dpkg-dev)" >&2; exit 1; }

# Run from the checkout, so that -ffile-prefix-map takes its path out of the
# binary. No -g: the package ships no debug symbols, and they would only be
# built to be stripped.
flags() { (cd "$SRC" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1") | sed 's/\(^\| \)-g\( \|$\)/\1/'; }
cppflags=$(flags CPPFLAGS)
cflags="$cppflags $(flags CFLAGS)"
cxxflags="$cppflags $(flags CXXFLAGS)"
ldflags=$(flags LDFLAGS)
# A compiler launcher of the ordinary build around it (ccache) is kept.
launcher=()
outer="$(dirname "$TREE")/CMakeCache.txt"
if [[ -f $outer ]]; then
  l=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$outer")
  [[ -n $l ]] && launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=$l" "-DCMAKE_C_COMPILER_LAUNCHER=$l")
fi
# NDEBUG as in the ordinary build; the optimisation is dpkg-buildflags' -O2.
args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-DNDEBUG"
      "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
      -DCMAKE_INSTALL_BINDIR=games -DGLIMMER_BUILD_TREE_PATHS=OFF -DGLIMMER_BUILD_TESTS=OFF
      -DGLIMMER_BUILD_BENCH=OFF "${launcher[@]}")
# Configured again whenever these change.
want="${args[*]}"
if [[ ! -f $TREE/CMakeCache.txt || $(cat "$TREE/package_flags" 2>/dev/null) != "$want" ]]; then
  cmake -S "$SRC" -B "$TREE" "${args[@]}" >/dev/null
  printf '%s' "$want" >"$TREE/package_flags"
fi
cmake --build "$TREE" -j"$JOBS" --target glimmerfall | sed -u '/Built target /d'
