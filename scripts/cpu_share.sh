#!/usr/bin/env bash
# scripts/cpu_share.sh [SECONDS]: builds the project, then runs every
# program for SECONDS (10 by default) in a real window at its own pace,
# with the pointer resting in the middle of the window, and prints the
# share of one core each used (all its threads). Uses the X server named by
# DISPLAY, or a private Xvfb when DISPLAY is not set.
set -u
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/scripts/setup.sh"

SECONDS_PER_PROGRAM="${1:-10}"
install_desktop_packages
build_target cpu_share "${PROGRAMS[@]}" >/dev/null
[ -n "${DISPLAY:-}" ] || start_private_display 1280x1024
unset GRAPHICS_FPS  # each program at its own pace

status=0
for name in "${PROGRAMS[@]}"; do
  "$ROOT/build/bin/cpu_share" "$ROOT/build/bin/$name" "$SECONDS_PER_PROGRAM" || status=1
done
exit $status
