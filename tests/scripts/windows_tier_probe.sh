#!/usr/bin/env bash
# The Windows tier's probe answers the same from a folder that lets no
# program start (a TMPDIR mounted noexec) as from one that does, and says so
# plainly where no folder it tries lets one start. It mounts noexec folders
# in a mount namespace of its own; where that is not allowed it is skipped.
# Usage: windows_tier_probe.sh SOURCE_DIR SCRATCH_DIR
set -uo pipefail
source_dir=$1 scratch=$2
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1

# Prints the tier chosen (or the status and message of a refusal) for the
# TALVERO_WINDOWS_TIER given, with the script sourced from SCRIPTS.
choice() {
  local scripts=$1 forced=$2
  TALVERO_WINDOWS_TIER=$forced bash -c 'set -euo pipefail; . "$1/windows-tier.sh"; echo "$windows_tier"' _ "$scripts" 2>&1
  echo "status $?"
}

if ! unshare --map-root-user --mount true 2>/dev/null && ! unshare --mount true 2>/dev/null; then
  echo "windows_tier_probe: no mount namespace here; skipped"
  exit 77
fi
in_namespace() {
  if unshare --map-root-user --mount true 2>/dev/null; then unshare --map-root-user --mount "$@"; else unshare --mount "$@"; fi
}
export -f choice

failed=0
for forced in "" win32 win64; do
  expected=$(choice "$source_dir/scripts" "$forced")
  # TMPDIR refuses programs; /tmp or the build folder does not.
  got=$(in_namespace bash -c 'mkdir -p "$1/noexec" && mount -t tmpfs -o noexec tmpfs "$1/noexec" &&
                               TMPDIR="$1/noexec" choice "$2" "$3"' _ "$scratch" "$source_dir/scripts" "$forced")
  if [ "$got" != "$expected" ]; then
    echo "TALVERO_WINDOWS_TIER='$forced' with a noexec TMPDIR: got '$got', expected '$expected'"; failed=1
  fi
done

# Every folder the probe tries refuses programs: the script and its build
# folder lie under a noexec /tmp, as does TMPDIR. The script is read before
# the mount, which hides a source tree that lies under /tmp itself.
for forced in "" win32; do
  got=$(in_namespace bash -c 'script=$(cat "$1/windows-tier.sh") && mount -t tmpfs -o noexec tmpfs /tmp &&
                               mkdir -p /tmp/copy/scripts && printf "%s\n" "$script" >/tmp/copy/scripts/windows-tier.sh &&
                               TMPDIR=/tmp choice /tmp/copy/scripts "$2"' \
          _ "$source_dir/scripts" "$forced")
  case $got in
    *"cannot be told"*"status 2") ;;
    *) echo "TALVERO_WINDOWS_TIER='$forced' where nothing starts: got '$got'"; failed=1 ;;
  esac
done
exit $failed
