#!/usr/bin/env bash
# Rebuilds touch_demo.hex from touch_demo.c with SDCC (Debian package sdcc).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v sdcc >/dev/null || { echo "sdcc is missing: apt-get install sdcc" >&2; exit 1; }
sdcc -mmcs51 --model-small --opt-code-size -o "$work/" "$here/touch_demo.c"
packihx "$work/touch_demo.ihx" > "$here/touch_demo.hex"
echo "wrote $here/touch_demo.hex"
