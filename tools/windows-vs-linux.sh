#!/usr/bin/env bash
# The three command lines' main jobs, once as the Linux programs and once as
# the Windows programs under Wine, in the same folder and with Chinese names
# everywhere: every file they write (production file, read-back HEX,
# Parameters.ini, package, extracted and installed trees with their times and
# read-only flags, TOOLS.INI) must come out the same -- byte for byte but for
# Parameters.ini's line ends and the package's creation and access times --
# and so must their exit codes, their lines and their diagnostics.
#
#   tools/windows-vs-linux.sh LINUX_BUILD WINDOWS_BUILD   (ORVIK_KEEP=1 keeps the work folder)
#
# Both systems run in the one folder in turn, so the absolute Keil path that
# TOOLS.INI records is the same; the Windows programs see it as Z:\... as the
# Linux ones write it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux_build=$(cd "$1" && pwd)
windows_build=$(cd "$2" && pwd)
export WINEPREFIX=${WINEPREFIX:-$windows_build/wine}

declare -A program_paths=(
  [orvik-cli]=workstation/cli/orvik-cli
  [flashgate-cli]=updater/cli/flashgate-cli
  [parcelor-cli]=installer/cli/parcelor-cli
  [adapter-sim]=sim/server/adapter-sim
)
chip=ZQ4905/ZQ4805
access_code=BuildRole7316

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -z "${ORVIK_KEEP:-}" ] || { echo "kept $work" >&2; return; }
  [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
run_dir="$work/工作区 一"

# run SYSTEM PROGRAM ARGUMENT...
run() {
  local system=$1 program=${program_paths[$2]}
  shift 2
  if [ "$system" = windows ]; then
    "$root/tools/wine-run.sh" "$windows_build/$program.exe" "$@"
  else
    "$linux_build/$program" "$@"
  fi
}

# step NAME SYSTEM PROGRAM ARGUMENT...: runs a job and keeps its exit code,
# its lines and its diagnostics beside the files it wrote. A console program
# on Windows ends its lines with CR LF; the text before them must match.
step() {
  local name=$1
  shift
  local code=0
  run "$@" >"输出/$name.out" 2>"输出/$name.err" || code=$?
  echo "$code" >"输出/$name.code"
  sed -i 's/\r$//' "输出/$name.out" "输出/$name.err"
}

# A tree to pack, shared by both runs: the names are Chinese, one file is
# read-only, one is empty, one needs more than a few LZMA blocks. Fixed past
# times keep a read from moving the access times between the runs.
make_package_source() {
  local source="$work/包源/Custom"
  mkdir -p "$source/芯片库" "$source/驱动 文件" "$source/空目录"
  printf 'CDB for the adapter\r\n' >"$source/芯片库/触摸芯片.CDB"
  seq 1 40000 | sed 's/^/行 /' >"$source/驱动 文件/调试驱动.dll"
  : >"$source/驱动 文件/空.txt"
  printf '只读\n' >"$source/只读说明.txt"
  chmod a-w "$source/只读说明.txt"
  find "$work/包源" -depth -exec touch -m -d '2024-05-01 08:30:15.1234567' {} +
}

# The jobs of one system, in the run folder.
jobs() {
  local system=$1
  mkdir -p "$run_dir"
  cd "$run_dir"
  mkdir 输出 固件 设置 读回 量产 包 解包 "Keil_v5 测试"
  cp "$root/examples/touch_demo/touch_demo.hex" "固件/触摸 演示.hex"
  printf '[UV2]\r\nORGANIZATION="测试"\r\n\r\n[C51]\r\nPATH="C:\\Keil_v5\\C51\\"\r\n' >"Keil_v5 测试/TOOLS.INI"

  step orvik-program-sim "$system" orvik-cli --settings 设置 --adapter sim --chip "$chip" program "固件/触摸 演示.hex"
  step orvik-vx "$system" orvik-cli --settings 设置 --chip "$chip" vx create "固件/触摸 演示.hex" --out "量产/触摸 演示" \
    --mode normal

  # The read-back needs a chip that outlives one process: the simulator
  # served over TCP, which on Windows is Winsock on both sides.
  run "$system" adapter-sim --listen 127.0.0.1:0 --chip 10 >输出/adapter-sim.out 2>输出/adapter-sim.err &
  sim_pid=$!
  local port=
  for _ in $(seq 300); do
    port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\) .*/\1/p' 输出/adapter-sim.out)
    [ -z "$port" ] || break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "$system adapter-sim did not start: $(cat 输出/adapter-sim.*)" >&2; exit 1; }
  step orvik-program-tcp "$system" orvik-cli --settings 设置 --adapter "tcp:127.0.0.1:$port" --chip "$chip" \
    program "固件/触摸 演示.hex"
  step orvik-read "$system" orvik-cli --settings 设置 --adapter "tcp:127.0.0.1:$port" --chip "$chip" \
    read --out "读回/闪存 内容.hex"
  kill "$sim_pid"
  wait "$sim_pid" 2>/dev/null || true
  sim_pid=
  rm 输出/adapter-sim.*  # its port differs between the runs

  step flashgate-update "$system" flashgate-cli --adapter sim update "固件/触摸 演示.hex"

  step parcelor-pack "$system" parcelor-cli --profile 设置/parcelor-cli.ini pack ../包源 包/Custom51.mpi \
    --access-code "$access_code"
  step parcelor-list "$system" parcelor-cli --profile 设置/parcelor-cli.ini list 包/Custom51.mpi
  step parcelor-extract "$system" parcelor-cli --profile 设置/parcelor-cli.ini extract 包/Custom51.mpi . 解包
  step parcelor-install "$system" parcelor-cli --profile 设置/parcelor-cli.ini install --keil "Keil_v5 测试" \
    --package 包/Custom51.mpi --vendor 厂商
  cd "$work"
}

# The times, sizes and write permissions of the trees that came out of the
# package, which diff -r leaves out; the files the runs wrote themselves have
# their own times.
listing() { (cd "$1" && find 解包 "Keil_v5 测试/厂商" -mindepth 1 -printf '%p %y %s %TY-%Tm-%Td %TT %m\n' | sort); }

make_package_source
for system in linux windows; do
  jobs "$system"
  mv "$run_dir" "$work/$system"
done

# What is the same file on both only in content: Parameters.ini ends its
# lines in CR LF on Windows, and a package records the creation and access
# times the file system reports, which Linux and Wine give differently (Wine
# has no birth time; the Linux run's reads moved the access times).
package_entries() {
  "$linux_build/installer/cli/parcelor-cli" --json list "$1" |
    sed -E 's/"(creation_time|last_access_time)":[0-9]+,?//g; s/"package":"[^"]*"//'
}
failed=0
if ! diff -r -x Parameters.ini -x Custom51.mpi "$work/linux" "$work/windows"; then failed=1; fi
if ! diff <(tr -d '\r' <"$work/linux/设置/Parameters.ini") <(tr -d '\r' <"$work/windows/设置/Parameters.ini"); then
  failed=1
fi
if ! diff <(package_entries "$work/linux/包/Custom51.mpi") <(package_entries "$work/windows/包/Custom51.mpi"); then
  failed=1
fi
if ! diff <(listing "$work/linux") <(listing "$work/windows"); then failed=1; fi
for required in 量产/"触摸 演示.mvx" 读回/"闪存 内容.hex" 包/Custom51.mpi "Keil_v5 测试/厂商/芯片库/触摸芯片.CDB"; do
  [ -f "$work/linux/$required" ] || { echo "not written: $required" >&2; failed=1; }
done
for outcome in "$work"/linux/输出/*.code; do
  [ "$(cat "$outcome")" = 0 ] || { echo "$(basename "$outcome" .code) exited $(cat "$outcome")" >&2; failed=1; }
done
if [ "$failed" -ne 0 ]; then
  echo "Linux and Windows differ" >&2
  exit 1
fi
echo "Linux and Windows wrote the same files and printed the same lines ($(ls "$work/linux/输出" | grep -c '\.code$') jobs)"
