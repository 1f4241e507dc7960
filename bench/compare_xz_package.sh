#!/usr/bin/env bash
# Whole-process comparison in one run, on a 64 MiB mixed tree (make_package_tree):
#   pack     "parcelor-cli pack" against xz compressing the same files, each as
#            its own raw LZMA1 stream with the package's options, into one file;
#   extract  "parcelor-cli extract" against xz decompressing those streams into
#            one file each;
#   memory   the peak resident memory of the extraction against the largest file.
# Goals: pack and extract within 1.15x of xz; extraction below 2x the largest file.
# Needs the default build (./test or ./run; BUILD_DIR overrides it) and the
# Debian packages xz-utils and hyperfine, which it installs when missing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/default}
cli="$build/installer/cli/parcelor-cli"
tree_maker="$build/bench/make_package_tree"
[ -x "$cli" ] && [ -x "$tree_maker" ] || "$root/tools/setup.sh" default

for tool in xz:xz-utils hyperfine:hyperfine; do
  command -v "${tool%%:*}" >/dev/null || {
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${tool##*:}" >/dev/null
  }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tree_maker" "$work/tree" 64 >&2
(cd "$work/tree" && find . -type f -size +0 | sort) > "$work/files"
largest=$(cd "$work/tree" && find . -type f -printf '%s\n' | sort -n | tail -1)

# The packer's code comes from the build, never from this script.
code=$(sed -n 's/^PARCELOR_ACCESS_CODE:STRING=//p' "$build/CMakeCache.txt")
profile="$work/parcelor.ini"
printf '[User]\nUser=%s\n' "$code" > "$profile"

lzma1="--format=raw --lzma1=preset=5,dict=16MiB,lc=3,lp=0,pb=2,nice=32"
mkdir "$work/streams"
(cd "$work/tree" && while read -r file; do
  mkdir -p "$work/streams/$(dirname "$file")"
  xz $lzma1 -c "$file" > "$work/streams/$file.lzma"
done < "$work/files")
sed 's/$/.lzma/' "$work/files" > "$work/streams.list"

hyperfine --runs 3 --export-json "$work/pack.json" \
  --prepare "rm -f $work/bench.mpi" \
  "$cli --profile $profile pack $work/tree $work/bench.mpi" \
  "cd $work/tree && xz $lzma1 -c \$(cat $work/files) > $work/all.lzma"

"$cli" --profile "$profile" pack "$work/tree" "$work/bench.mpi" >/dev/null
hyperfine --warmup 1 --runs 5 --export-json "$work/extract.json" \
  --prepare "rm -rf $work/out" \
  "$cli extract $work/bench.mpi . $work/out" \
  "cd $work/streams && xz -d -k -f $lzma1 --suffix=.lzma \$(cat $work/streams.list)"

rm -rf "$work/out"
peak_kib=$(/usr/bin/time -f %M "$cli" extract "$work/bench.mpi" . "$work/out" 2>&1 >/dev/null | tail -1)
cmp -s "$work/tree/Custom/Bin51/MPT51.DLL" "$work/out/Custom/Bin51/MPT51.DLL" || { echo "extraction differs" >&2; exit 1; }

ratio() {
  awk -F'[:,]' '/"median"/ { gsub(/ /, "", $2); m[n++] = $2 }
    END { printf "%s: median parcelor-cli %.2f s, xz %.2f s, ratio %.2f (goal <= 1.15)\n", name, m[0], m[1], m[0] / m[1] }' \
    name="$1" "$2"
}
echo "tree: $(wc -l < "$work/files") files, $(du -sb "$work/tree" | cut -f1) bytes, package $(stat -c %s "$work/bench.mpi") bytes"
ratio pack "$work/pack.json"
ratio extract "$work/extract.json"
awk -v peak="$peak_kib" -v largest="$largest" 'BEGIN {
  printf "extract peak memory %.1f MiB, largest file %.1f MiB, ratio %.2f (goal < 2)\n",
         peak / 1024, largest / 1048576, peak * 1024 / largest }'
