#!/usr/bin/env bash
# The Windows test runner starts a program once more only where its first
# run ended as no program of ours ends (Wine killed by a signal, or status 1
# before the program printed anything), and only once: a second such end
# counts, whatever ended the first. Each run made again is noted in the
# prefix's log. A fake wine on PATH plays each run's end from a plan.
# Usage: wine_run_again.sh SOURCE_DIR SCRATCH_DIR
set -uo pipefail
source_dir=$1 scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch/bin" || exit 1

# One line of the plan per run: "silent N" ends with status N having printed
# nothing, "diagnostic N" the same after a line of Wine's own, "says N"
# after a test's output; "signal" is killed by one.
cat >"$scratch/bin/wine" <<'FAKE'
#!/usr/bin/env bash
echo run >>"$FAKE_WINE_RUNS"
end=$(sed -n "$(wc -l <"$FAKE_WINE_RUNS")p" "$FAKE_WINE_PLAN")
case $end in
  signal) kill -KILL $$ ;;
  silent*) exit "${end#silent }" ;;
  diagnostic*) echo "0024:err:winediag:nodrv_CreateWindow something"; exit "${end#diagnostic }" ;;
  says*) echo "[ RUN      ] Case.Test"; exit "${end#says }" ;;
esac
echo "fake wine: no end planned for this run" >&2
exit 99
FAKE
chmod +x "$scratch/bin/wine"

# The runner finds the prefix's display running (this shell stands for
# its server), so no Wine prefix or display is made.
prefix=$scratch/prefix
mkdir -p "$prefix"
echo 99 >"$prefix/xvfb.display"
echo $$ >"$prefix/xvfb.pid"

failed=0
# plan (runs separated by ";"), then the runs, the status, the log's lines
# and what the runner's last line says.
check() {
  local plan=$1 runs=$2 status=$3 logged=$4 last=$5
  printf '%s\n' "${plan//;/$'\n'}" >"$scratch/plan"
  rm -f "$scratch/runs" "$prefix/runs-again.log"
  touch "$scratch/runs"
  local out
  out=$(env -u WINEARCH PATH="$scratch/bin:$PATH" FAKE_WINE_PLAN="$scratch/plan" FAKE_WINE_RUNS="$scratch/runs" \
        bash "$source_dir/scripts/wine-run" "$prefix" program.exe --flag 2>"$scratch/stderr")
  local got_status=$?
  local got_runs got_logged
  got_runs=$(wc -l <"$scratch/runs")
  got_logged=$(cat "$prefix/runs-again.log" 2>/dev/null | wc -l)
  if [ "$got_runs" -ne "$runs" ] || [ "$got_status" -ne "$status" ] || [ "$got_logged" -ne "$logged" ] ||
     [ "$(printf '%s\n' "$out" | tail -1)" != "$last" ]; then
    echo "plan '$plan': $got_runs runs, status $got_status, $got_logged logged; expected $runs, $status, $logged"
    echo "  output: $out"
    echo "  expected last line: $last"
    cat "$scratch/stderr"
    failed=1
  elif [ "$logged" -gt 0 ] && ! grep -q "program.exe --flag: " "$prefix/runs-again.log"; then
    echo "plan '$plan': the log does not name the program run again:"
    cat "$prefix/runs-again.log"
    failed=1
  fi
}

silent="wine-run: the program ended with status 1 before it printed anything"
check "silent 0" 1 0 0 ""
check "says 1" 1 1 0 "[ RUN      ] Case.Test"
check "silent 5" 1 5 0 "wine-run: the program ended with status 5 before it printed anything"
check "silent 1;silent 0" 2 0 1 "wine-run: the program ended with status 1 before it printed anything; running the program again"
check "diagnostic 1;says 0" 2 0 1 "[ RUN      ] Case.Test"
check "silent 1;silent 1" 2 1 1 "$silent"
check "silent 1;signal" 2 137 1 "wine-run: the program ended with status 137 before it printed anything"
check "signal;says 0" 2 0 1 "[ RUN      ] Case.Test"
check "signal;silent 1" 2 1 1 "$silent"
check "signal;signal" 2 137 1 "wine-run: the program ended with status 137 before it printed anything"
if ! grep -q "signal 9" "$prefix/runs-again.log"; then
  echo "the log does not say which signal ended the first run:"
  cat "$prefix/runs-again.log"
  failed=1
fi
exit $failed
