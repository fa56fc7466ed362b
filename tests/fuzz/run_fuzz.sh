#!/bin/sh
# Runs one libFuzzer target in its work folder (new inputs go to its corpus
# there) and prints what the test log keeps of the run: the coverage after the
# seeds (INITED) and at the end (DONE) and the final stats, or all of it when
# the run fails.
#   run_fuzz.sh WORK TARGET [libFuzzer arguments...]
work=$1
shift
mkdir -p "$work/corpus" "$work/artifacts" && cd "$work" || exit 1
"$@" > "$work/run.log" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/run.log"
else
  grep -E 'INITED|DONE|^stat::' "$work/run.log"
fi
exit "$status"
