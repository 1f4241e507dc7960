#!/usr/bin/env bash
# orvik's start, from process start to the main window's first paint with all
# sixteen chip pages built (offscreen, simulated adapter): the median of
# several runs (goal <= 300 ms), then one run's stages.
# Usage: bench/gui_first_paint.sh [RUNS]   (after ./test or ./run built bench/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/default/bench/gui_first_paint"
runs=${1:-15}
export QT_QPA_PLATFORM=offscreen
"$program" 2>/dev/null  # warm the page cache
if command -v hyperfine >/dev/null; then
  hyperfine --warmup 2 --runs "$runs" --style basic "$program"
fi
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$program" 2>/dev/null
  times+=($(( ($(date +%s%N) - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( runs / 2 ))]}
printf 'first paint, median of %d runs: %d.%03d ms (min %d.%03d, max %d.%03d)\n' "$runs" \
  $((median / 1000)) $((median % 1000)) $((sorted[0] / 1000)) $((sorted[0] % 1000)) \
  $((sorted[-1] / 1000)) $((sorted[-1] % 1000))
echo "stages of one run, since main():"
"$program"
