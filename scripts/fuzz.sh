#!/bin/sh
# Builds the fuzz targets with clang and the sanitizers into ./build-fuzz (or
# $JV_FUZZ_BUILD_DIR), only what they link, and runs each target for a few
# seconds (JV_FUZZ_SECONDS, default 5) on the seeds the build made and on the
# inputs kept in tests/data/fuzz. A crash, a sanitizer report or a round trip
# that differs fails; what the failing run found is left in
# <build>/fuzz/findings. Names of targets as arguments run only those.
# Then (unless targets were named without "command_sweep") the command sweep:
# every command a user runs, on a project of every terminal type holding
# every class, under the same sanitizers; its log is left in the findings.
# The build stops on a warning in the tree's own code unless
# JV_WARNINGS_AS_ERRORS=OFF.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${JV_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${JV_FUZZ_SECONDS:-5}
werror=${JV_WARNINGS_AS_ERRORS:-ON}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/jvq-ccache}
export CCACHE_BASEDIR=$top
# Warning switches change no object code (see build.sh).
export CCACHE_IGNOREOPTIONS=${CCACHE_IGNOREOPTIONS:-"-Werror -Wno-restrict"}
mkdir -p "$CCACHE_DIR"
if [ ! -f "$build/build.ninja" ]; then
  # Unoptimised with the sanitizers compiles in half the time of an
  # optimised build; a few seconds a target need no speed.
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${JV_FUZZ_BUILD_TYPE:-Debug} \
    -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0 -DJV_BUILD_FUZZERS=ON -DJV_BUILD_BENCHMARKS=OFF \
    -DJV_WARNINGS_AS_ERRORS="$werror"
elif ! grep -qx "JV_WARNINGS_AS_ERRORS:BOOL=$werror" "$build/CMakeCache.txt"; then
  cmake -S "$top" -B "$build" -DJV_WARNINGS_AS_ERRORS="$werror"
fi
cmake --build "$build" --parallel "${JV_JOBS:-$(nproc)}" --target jv_fuzz fuzz_seeds command_sweep_tests

findings=$build/fuzz/findings
mkdir -p "$findings"
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$top/fuzz/lsan.supp
targets=$*
sweep=yes
if [ -n "$targets" ]; then
  case " $targets " in *" command_sweep "*) ;; *) sweep="" ;; esac
  targets=$(echo "$targets" | tr ' ' '\n' | grep -v '^command_sweep$' || true)
else
  targets=$(ls "$build/fuzz/seeds" | grep -v '^made$')
fi
failed=""
for target in $targets; do
  corpus=$(mktemp -d)
  kept=$top/tests/data/fuzz/$target
  [ -d "$kept" ] || kept=""
  echo "fuzz: $target for ${seconds}s"
  if ! JV_FUZZ_TARGET=$target "$build/fuzz/jv_fuzz" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=4096 \
      -artifact_prefix="$findings/$target-" -print_final_stats=1 "$corpus" "$build/fuzz/seeds/$target" $kept \
      >"$findings/$target.log" 2>&1; then
    tail -n 60 "$findings/$target.log"
    failed="$failed $target"
  fi
  grep -h "stat::number_of_executed_units" "$findings/$target.log" || true
  rm -rf "$corpus"
done
if [ -n "$sweep" ]; then
  # In two halves side by side (CI has two cores), each in a scratch folder.
  echo "fuzz: command_sweep"
  for shard in 0 1; do
    (
      scratch=$(mktemp -d)
      status=0
      JV_TEST_TMP=$scratch JV_PROFILE_DIR=$scratch/profile GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$shard \
        "$build/tests/fuzz/command_sweep_tests" >"$findings/command_sweep-$shard.log" 2>&1 || status=$?
      echo "$status" >"$findings/command_sweep-$shard.status"
      rm -rf "$scratch"
    ) &
  done
  wait
  for shard in 0 1; do
    if [ "$(cat "$findings/command_sweep-$shard.status")" != 0 ]; then
      tail -n 60 "$findings/command_sweep-$shard.log"
      failed="$failed command_sweep-$shard"
    fi
    grep -h '^\[  PASSED  \]' "$findings/command_sweep-$shard.log" || true
  done
fi
if [ -n "$failed" ]; then
  echo "fuzz: findings in$failed (see $findings)"
  exit 1
fi
