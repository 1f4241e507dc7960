#!/usr/bin/env bash
# Builds the Windows zip from a finished build and checks it as a Windows
# machine with nothing else installed would meet it: the files it ships and
# nothing else, no trace of the build folder, each window loading every DLL
# it needs from the unpacked folder alone (a missing one stops it before
# main), showing its window and closing, and the unpacked orvik-cli.exe
# programming the example image into the simulated chip, its settings beside
# it as a portable copy keeps them.
# Usage: windows_zip_test.sh BUILD_DIR SOURCE_DIR CPACK WINE_RUN
set -euo pipefail
export LC_ALL=C
build=$1
source=$2
cpack=$3
wine_run=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
zips=("$work"/out/*.zip)
[ ${#zips[@]} -eq 1 ] || fail "expected one zip, got: ${zips[*]}"
zip=${zips[0]}
echo "package: $(basename "$zip"), $(stat -c %s "$zip") bytes"

unzip -q "$zip" -d "$work/root"
top=$(basename "$zip" .zip)
[ -d "$work/root/$top" ] || fail "the zip does not hold one folder named $top"
(cd "$work/root/$top" && find . -type f | sed 's|^\./||' | sort) >"$work/files"
diff -u "$source/tests/packaging/windows_expected_files.txt" "$work/files" || fail "the zip's files differ from the list"
if grep -rl --binary-files=text -e "$build" -e "$source" "$work/root"; then
  fail "files above name the build or source folder"
fi

# Each program's manifest (UTF-8 as its code page, per-monitor DPI awareness)
# and version resource, as the zip's name gives the version.
folder="$work/root/$top"
version=${top#orvik-}
version=${version%%-*}
for program in "$folder"/*.exe; do
  name=$(basename "$program")
  grep -q --binary-files=text '<activeCodePage [^>]*>UTF-8</activeCodePage>' "$program" ||
    fail "$name declares no UTF-8 code page"
  grep -q --binary-files=text '>PerMonitorV2</dpiAwareness>' "$program" || fail "$name is not per-monitor DPI aware"
  strings -el "$program" | grep -A1 -x ProductVersion | grep -qx "$version" ||
    fail "$name carries no product version $version"
done

# The Qt DLLs are imports of each window: a window that prints its help has loaded them all.
for window in orvik flashgate parcelor; do
  output=$(cd "$work" && "$wine_run" "$folder/$window.exe" --help 2>&1) ||
    { echo "$output" >&2; fail "$window.exe --help failed"; }
  [[ $output == *"--adapter"* || $output == *"--help"* ]] || { echo "$output" >&2; fail "$window.exe printed no help"; }
done

# Each window started as a user starts it, on Wine's own window driver with
# the platform and style plugins shipped: on a display of its own, in a Wine
# prefix whose desktop began on that display (one begun without a display
# draws on none).
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
WINEPREFIX="$build/wine-display" xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" bash -c '
  status=0
  bash "$0" "$1" "$2" || status=$?
  "$3" -k  # the prefix'"'"'s desktop goes with the display
  exit $status' "$source/tests/packaging/windows_start.sh" "$folder" "$wine_run" "$wineserver" ||
  fail "a window did not start and close"

# A path relative to the folder, as a Windows user gives it: on Windows "/x" may be an option.
output=$(cd "$folder" && "$wine_run" ./orvik-cli.exe --adapter sim --chip ZQ4905/ZQ4805 program \
  'examples\touch_demo.hex' 2>&1) || { echo "$output" >&2; fail "orvik-cli.exe program failed"; }
[[ $output == *"芯片烧录成功!"* ]] || { echo "$output" >&2; fail "no success line"; }
[ -f "$folder/Parameters.ini" ] || fail "no Parameters.ini beside the unpacked orvik-cli.exe"
echo "ok"
