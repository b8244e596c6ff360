#!/usr/bin/env bash
# Builds and runs every test: the native build, the sanitizer build, a short
# run of the file readers' fuzzers, and the Windows build under Wine.
# Usage: scripts/test.sh [preset...] (presets native, asan, fuzz, windows,
# or win32 / win64 for one Windows build).
#
# windows is the build this machine runs (scripts/windows-tier.sh): the
# 32-bit program under 32-bit Wine where the kernel runs 32-bit code, else
# the same program built for 64-bit Windows under 64-bit Wine, while the
# 32-bit program is still built and linked. TALVERO_WINDOWS_TIER=win32 or
# win64 forces one.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/windows-tier.sh
echo "$windows_tier_line"
export TALVERO_WINDOWS_TIER=$windows_tier
# Each phase says how long it took, in one line, so every log shows where
# the time goes; with the processor time its commands took (user and
# system), which a machine with fewer cores cannot run in less than that
# time divided by its cores.
times_file=$(mktemp)
children_cpu() {  # sets cpu_now; `times` must run in this shell, not a subshell
  times >"$times_file"
  cpu_now=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$times_file")
}
run_start=$SECONDS
phase_start=$SECONDS
children_cpu
phase_cpu=$cpu_now
phase_done() {
  children_cpu
  echo "time: $1 $((SECONDS - phase_start)) s (processor $((cpu_now - phase_cpu)) s)"
  phase_start=$SECONDS
  phase_cpu=$cpu_now
}

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(native asan fuzz windows)
jobs=$(nproc)

# A build this machine cannot test is refused before anything is installed or built.
for preset in "${presets[@]}"; do
  case $preset in
    native|asan|fuzz|windows|"$windows_tier") ;;
    win32|win64)
      if [ "$preset" = win32 ] && [ "$windows_runs_32bit" = no ]; then
        echo "test: this machine runs no 32-bit programs, so the win32 build's tests cannot run here;" \
             "scripts/test.sh windows runs the win64 build's and builds the 32-bit program" >&2
      else
        echo "test: this machine runs the $windows_tier build's tests; TALVERO_WINDOWS_TIER=$preset chooses the $preset build" >&2
      fi
      exit 2 ;;
    *)
      echo "test: no build is named '$preset'; the builds are native, asan, fuzz, windows, win32 and win64" >&2
      exit 2 ;;
  esac
done

bash scripts/setup.sh
phase_done setup

for preset in "${presets[@]}"; do
  [ "$preset" = windows ] && preset=$windows_tier
  echo "=== $preset ==="
  if [ "$preset" = fuzz ]; then
    bash scripts/fuzz.sh 20
    phase_done "fuzz (build and run)"
    continue
  fi
  cmake --preset "$preset" --log-level=WARNING
  phase_done "$preset configure"
  cmake --build --preset "$preset" -j "$jobs"
  phase_done "$preset build"
  program_build=""
  if [ "$preset" = win64 ]; then
    # The program the 64-bit tests stand in for still builds and links. Its
    # build runs beside the tests, which mostly wait on Wine's one server.
    echo "=== win32 (the program, built only, beside the win64 tests) ==="
    cmake --preset win32 --log-level=WARNING
    phase_done "win32 configure"
    { program_start=$SECONDS
      nice cmake --build --preset win32 -j "$jobs" --target talvero >build/win32-program.log 2>&1
      echo "time: win32 program build $((SECONDS - program_start)) s (beside the win64 tests)" >>build/win32-program.log; } &
    program_build=$!
  fi
  if [ "$preset" = win32 ] || [ "$preset" = win64 ]; then
    # The prefix's own server is stopped, the 64-bit one for a 64-bit prefix.
    trap "WINEARCH=$preset bash scripts/wine-prefix.sh build/$preset/wineprefix stop" EXIT
    WINEARCH=$preset bash scripts/wine-prefix.sh "build/$preset/wineprefix"
    phase_done "$preset Wine prefix"
    rm -f "build/$preset/wineprefix/runs-again.log"
  fi
  tests_status=0
  ctest --preset "$preset" -j "$jobs" || tests_status=$?
  phase_done "$preset tests"
  if [ -s "build/$preset/wineprefix/runs-again.log" ]; then
    echo "Programs run once more after an end no program of ours makes (scripts/wine-run):"
    cat "build/$preset/wineprefix/runs-again.log"
  fi
  if [ -n "$program_build" ]; then
    if wait "$program_build"; then
      grep -A4 "warning:" build/win32-program.log || true
      grep "^time: " build/win32-program.log
      phase_done "win32 program build, waited for after the tests"
      echo "=== win32: the program built and linked ==="
    else
      tail -60 build/win32-program.log
      echo "test: the 32-bit program did not build (build/win32-program.log)" >&2
      exit 1
    fi
  fi
  [ "$tests_status" -eq 0 ] || exit "$tests_status"
done
children_cpu
rm -f "$times_file"
echo "time: all $((SECONDS - run_start)) s (processor $cpu_now s on $jobs cores)"
