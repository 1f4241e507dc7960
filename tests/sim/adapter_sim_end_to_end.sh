#!/usr/bin/env bash
# adapter-sim and orvik-cli as a user runs them: the simulator on a free
# port, the command line connecting to it, Ctrl-C stopping it cleanly.
# Arguments after the two programs run them (Wine, for the Windows build).
set -euo pipefail
adapter_sim=$1
orvik_cli=$2
runner=("${@:3}")
work=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

set +e
"${runner[@]}" "$adapter_sim" --listen not-an-address 2>/dev/null
[ $? -eq 2 ] || { echo "bad usage must exit 2"; exit 1; }
set -e

# Without --listen only this machine can reach it.
"${runner[@]}" "$adapter_sim" --help | grep -q -- '--listen TEXT=127.0.0.1:5750' || { echo "the default address is not the loopback one"; exit 1; }

"${runner[@]}" "$adapter_sim" --listen 127.0.0.1:0 --chip 7 > "$work/out" &
sim_pid=$!
# A first start of Wine takes seconds to set its prefix up.
for _ in $(seq 600); do grep -q 'listening on' "$work/out" && break; sleep 0.05; done
port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\) .*/\1/p' "$work/out")
[ -n "$port" ] || { echo "no port in: $(cat "$work/out")"; exit 1; }
grep -q 'stop with Ctrl-C' "$work/out"

ORVIK_HOME="$work" "${runner[@]}" "$orvik_cli" --adapter "tcp:127.0.0.1:$port" --chip 7 --json connect > "$work/connect.json"
grep -q '"connected":true' "$work/connect.json"
grep -q '"version":"V1.0.1.1a"' "$work/connect.json"

printf ':0400000001020304F2\n:00000001FF\n' > "$work/fw.hex"
# Relative: on Windows an argument that starts with / is an option.
(cd "$work" && ORVIK_HOME="$work" "${runner[@]}" "$orvik_cli" --adapter "tcp:127.0.0.1:$port" --chip 7 program fw.hex > program.txt)
[ "$(tail -n 1 "$work/program.txt" | tr -d '\r')" = "芯片烧录成功!" ] || { echo "program: $(cat "$work/program.txt")"; exit 1; }

kill -INT "$sim_pid"
wait "$sim_pid"

# A production line: three adapters on free ports, the second refusing flash data.
"${runner[@]}" "$adapter_sim" --listen 127.0.0.1:0 --count 3 --chip 7 --faults-of 1:refuse-flash > "$work/line" &
sim_pid=$!
for _ in $(seq 600); do [ "$(grep -c 'listening on' "$work/line")" -eq 3 ] && break; sleep 0.05; done
adapters=$(sed -n 's/^listening on \(127\.0\.0\.1:[0-9]*\) .*/tcp:\1/p' "$work/line" | paste -sd, -)
[ "$(echo "$adapters" | tr ',' '\n' | sort -u | wc -l)" -eq 3 ] || { echo "ports: $(cat "$work/line")"; exit 1; }
set +e
(cd "$work" && ORVIK_HOME="$work" "${runner[@]}" "$orvik_cli" --chip 7 gang program fw.hex --adapters "$adapters" \
  --log line.csv > gang.txt)
code=$?
set -e
[ "$code" -eq 1 ] || { echo "gang exit $code: $(cat "$work/gang.txt")"; exit 1; }
[ "$(grep -c '  succeeded  ' "$work/gang.txt")" -eq 2 ] || { echo "gang: $(cat "$work/gang.txt")"; exit 1; }
grep -q "$(echo "$adapters" | cut -d, -f2)  failed  .*编程器:写flash crc出错!" "$work/gang.txt"
[ "$(grep -c ',succeeded,' "$work/line.csv")" -eq 2 ] && [ "$(grep -c ',failed,' "$work/line.csv")" -eq 1 ]

kill -INT "$sim_pid"
wait "$sim_pid"
echo "1 passed, 0 failed"
