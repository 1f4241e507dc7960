#!/usr/bin/env bash
# Starts each window of an unpacked Windows package as a user does -- under
# Wine's own window driver on the X display this runs on, with the platform
# and style plugins the package ships -- waits until its top-level window is
# shown, closes it as a user does (WM_CLOSE, as the close button sends) and
# checks that it ends with 0.
# Usage: windows_start.sh FOLDER WINE_RUN   (under xvfb-run, WINEPREFIX set)
set -euo pipefail
folder=$1
wine_run=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# Long enough for a loaded machine; the loop ends as soon as the window is there.
attempts=240
# Whether PROGRAM has a window on the display whose title holds TITLE: Wine
# gives each X window its program as class and its title as _NET_WM_NAME. A
# message box of the same program (Qt's "no platform plugin") is not it.
shown() {
  local program=$1 title=$2 id
  for id in $(xwininfo -root -tree 2>/dev/null | grep -F "(\"$program\"" | awk '{print $1}'); do
    LC_ALL=C.UTF-8 xprop -id "$id" _NET_WM_NAME 2>/dev/null | grep -qF "$title" || continue
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && return 0
  done
  return 1
}

# Each program, the words of its title, its arguments.
starts=(
  "orvik.exe|调试烧录|--adapter sim"
  "flashgate.exe|固件升级软件|--adapter sim"
  "parcelor.exe|Parcelor|"
)
for start in "${starts[@]}"; do
  IFS='|' read -r program title arguments <<<"$start"
  # shellcheck disable=SC2086  # the arguments are words
  (cd "$folder" && exec "$wine_run" "./$program" $arguments) &
  pid=$!
  for ((i = 0; i < attempts; ++i)); do
    shown "$program" "$title" && break
    kill -0 "$pid" 2>/dev/null || { wait "$pid" || true; fail "$program ended before it showed a window"; }
    sleep 0.5
  done
  ((i < attempts)) || { kill "$pid"; fail "$program showed no window"; }

  # taskkill without /f posts WM_CLOSE to the program's top-level windows.
  "$wine_run" taskkill /im "$program" >/dev/null
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$program ended with $status after WM_CLOSE"
  echo "$program: shown, closed"
done
