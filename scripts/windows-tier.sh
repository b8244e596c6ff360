#!/usr/bin/env bash
# Sourced by the scripts that build or start the Windows program. Sets
# windows_tier to the build whose program this machine can run under Wine:
# win32, the 32-bit program, where the kernel runs 32-bit code, else win64,
# the same program built for 64-bit Windows. TALVERO_WINDOWS_TIER=win32 or
# win64 forces one, so that a machine that runs both tests both.
# windows_tier_line says which, in one line.

# Whether the kernel starts a 32-bit program: a 93-byte static i386 program
# that only exits (the ELF header, one loadable segment, then mov eax,1;
# xor ebx,ebx; int 0x80). Nothing needs to be installed for it to run,
# unlike the 32-bit loader or Wine, and a kernel without 32-bit emulation
# refuses it with "Exec format error". A folder mounted noexec refuses every
# program with the same status, so beside it starts a copy of this machine's
# own `true`: only where that runs does the probe's failure mean no 32-bit
# code. Status 0: it runs; 1: the kernel refuses it; 2: nothing starts from
# FOLDER.
probe_32bit_in() {
  local folder=$1 probe control status=0
  probe=$(mktemp "$folder/talvero-i386-probe.XXXXXX" 2>/dev/null) || return 2
  control=$(mktemp "$folder/talvero-control.XXXXXX" 2>/dev/null) || { rm -f "$probe"; return 2; }
  printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000'  >"$probe"
  printf '\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000' >>"$probe"
  printf '\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000' >>"$probe"
  printf '\000\000\000\000\001\000\000\000\000\000\000\000\000\200\004\010' >>"$probe"
  printf '\000\200\004\010\135\000\000\000\135\000\000\000\005\000\000\000' >>"$probe"
  printf '\000\020\000\000\270\001\000\000\000\061\333\315\200' >>"$probe"
  if cp "$(type -P true)" "$control" 2>/dev/null && chmod +x "$probe" "$control" && "$control" 2>/dev/null; then
    "$probe" 2>/dev/null || status=1
  else
    status=2
  fi
  rm -f "$probe" "$control"
  return $status
}

# The probe starts from TMPDIR, else /tmp, else the build folder; where none
# of them lets a program start, whether 32-bit code runs cannot be told.
windows_probe_folders=("${TMPDIR:-/tmp}")
[ "${TMPDIR:-/tmp}" = /tmp ] || windows_probe_folders+=(/tmp)
windows_probe_folders+=("$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build")
machine_runs_32bit() {
  local folder status
  for folder in "${windows_probe_folders[@]}"; do
    [ -d "$folder" ] || mkdir -p "$folder" 2>/dev/null || continue
    status=0
    probe_32bit_in "$folder" || status=$?
    [ "$status" -eq 2 ] || return "$status"
  done
  return 2
}
windows_probe_refused() {
  echo "windows: no program starts from ${windows_probe_folders[*]} (mounted noexec?), so whether this machine" \
       "runs 32-bit programs cannot be told; TALVERO_WINDOWS_TIER=win32 or win64 chooses the build" >&2
  exit 2
}

# windows_runs_32bit: yes, no, or unknown where it was not probed.
windows_runs_32bit=unknown
windows_probe_status=0
case "${TALVERO_WINDOWS_TIER:-}" in
  win32|win64)
    if [ "$TALVERO_WINDOWS_TIER" = win32 ]; then
      machine_runs_32bit || windows_probe_status=$?
      case $windows_probe_status in
        0) windows_runs_32bit=yes ;;
        1) echo "windows: TALVERO_WINDOWS_TIER asks for the 32-bit build, but this machine runs no 32-bit programs" >&2
           exit 2 ;;
        *) windows_probe_refused ;;
      esac
    fi
    windows_tier=$TALVERO_WINDOWS_TIER
    windows_tier_line="windows: TALVERO_WINDOWS_TIER chooses the $windows_tier build" ;;
  "")
    machine_runs_32bit || windows_probe_status=$?
    case $windows_probe_status in
      0) windows_runs_32bit=yes
         windows_tier=win32
         windows_tier_line="windows: this machine runs 32-bit programs: the 32-bit build runs under 32-bit Wine" ;;
      1) windows_runs_32bit=no
         windows_tier=win64
         windows_tier_line="windows: this machine runs no 32-bit programs: the 64-bit build runs under 64-bit Wine (the 32-bit program is built, not run)" ;;
      *) windows_probe_refused ;;
    esac ;;
  *)
    echo "windows: TALVERO_WINDOWS_TIER is '$TALVERO_WINDOWS_TIER'; it takes win32 or win64" >&2
    exit 2 ;;
esac
