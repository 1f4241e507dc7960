#!/usr/bin/env bash
# Whole-process comparison in one run: "orvik-cli image info" opening a 63 KiB
# Intel HEX image (read, trim, size check, checksum) against srec_cat (SRecord)
# converting the same file to binary. Goal: orvik-cli within 1.5x of srec_cat.
# Needs the default build (./test or ./run) and the Debian packages srecord
# and hyperfine, which it installs when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli="$root/build/default/workstation/cli/orvik-cli"
[ -x "$cli" ] || "$root/tools/setup.sh" default

for tool in srec_cat:srecord hyperfine:hyperfine; do
  command -v "${tool%%:*}" >/dev/null || {
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${tool##*:}" >/dev/null
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 0xFC00 bytes: the largest image a ZQ4905 accepts. srec_cat starts its output
# with an extended-address record; the 16-bit file compilers write has none.
srec_cat -generate 0 0xFC00 -repeat-data 0x12 0x34 0x56 0x78 0x9A -o - -intel -obs=16 | sed 1d > "$work/image.hex"
echo "image: $(wc -c < "$work/image.hex") bytes of HEX text" >&2

export ORVIK_HOME="$work"
hyperfine --warmup 3 --runs 40 --export-json "$work/times.json" -N \
  "$cli image info $work/image.hex --chip 10" \
  "srec_cat $work/image.hex -intel -o $work/image.bin -binary"

awk -F'[:,]' '/"median"/ { gsub(/ /, "", $2); m[n++] = $2 }
  END { printf "median ratio orvik-cli / srec_cat = %.2f (goal <= 1.5)\n", m[0] / m[1] }' "$work/times.json"
