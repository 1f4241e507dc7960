#!/usr/bin/env bash
# Renders the three windows of the Windows build as Windows draws them: under
# Wine's own window driver on a virtual X display (Xvfb), Qt's windows
# platform with the native style, into docs/screenshots/windows (or OUT_DIR).
# The platform is an argument: Wine passes no QT_ variable to a program.
# What a reviewer looks at to see the CJK texts drawn and nothing clipped.
# Needs a finished windows-gui build (./test windows-gui).
# Usage: tools/windows-screenshots.sh [OUT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/windows-gui/bin"
out=${1:-$root/docs/screenshots/windows}
mkdir -p "$out"

# A Wine prefix of its own: one whose desktop first started without a display
# (the tests') would not draw on this one.
export WINEPREFIX="$root/build/windows/wine-screenshots"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# The windows as a Chinese Windows shows them, whose UI font holds the CJK
# glyphs. Wine's own UI font has none: drawn from a fallback font, they are
# cut at the top of group box titles, and line edits draw no text in it at all.
# Wine has no Courier New either, the fixed font of the hex and EEPROM panes.
xvfb-run --auto-servernum --server-args="-screen 0 1600x1000x24" bash -c '
  set -e
  for replaced in "Tahoma=Noto Sans CJK SC" "MS Shell Dlg=Noto Sans CJK SC" "MS Shell Dlg 2=Noto Sans CJK SC" \
                  "Courier New=Noto Sans Mono CJK SC"; do
    "$0/tools/wine-run.sh" reg add "HKCU\\Software\\Wine\\Fonts\\Replacements" /v "${replaced%%=*}" /t REG_SZ \
      /d "${replaced#*=}" /f >/dev/null
  done
  "$0/tools/wine-run.sh" "$1/screenshots.exe" -platform windows "$2"
  "$0/tools/wine-run.sh" "$1/tool_window_screenshots.exe" -platform windows "$2"
  "$0/tools/wine-run.sh" "$1/debug_screenshots.exe" -platform windows --out "$2"
  "$3" -k  # the prefix'"'"'s desktop goes with the display
' "$root" "$bin" "$out" "$wineserver"
