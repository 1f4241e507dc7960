#!/usr/bin/env bash
# Runs a program of the Windows build under Debian's Wine: in a prefix of its
# own inside the build folder, without Wine's debug chatter, without the
# Mono and Gecko installers and menu entries a desktop prefix would want.
# The cross build's CTest runs every Windows test through this script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$root/build/windows/wine}
mkdir -p "$(dirname "$WINEPREFIX")"  # Wine makes the prefix, not the folders above it
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
# Wine turns arguments, file names and the environment into UTF-16 by the
# locale's character set: under C or POSIX every Chinese name would be lost.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
