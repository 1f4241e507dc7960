#!/usr/bin/env bash
# Builds the .deb from a finished build and checks it as a user's machine
# would meet it: the files it ships and nothing else, no trace of the build
# folder, lintian without errors, and the unpacked orvik-cli programming the
# example image into the simulated chip while writing only under a fresh HOME.
# Usage: deb_package_test.sh BUILD_DIR SOURCE_DIR CPACK
set -euo pipefail
export LC_ALL=C
build=$1
source=$2
cpack=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# What it ships: exactly the list, every file owned by root.
dpkg-deb --fsys-tarfile "$deb" | tar -t --numeric-owner -v |
  awk '$1 !~ /^d/ && $2 != "0/0" { print "not owned by root: " $6 }' | grep . && fail "files not owned by root"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort >"$work/files"
diff -u "$source/tests/packaging/expected_files.txt" "$work/files" || fail "the package's files differ from the list"

# Dependencies come from the binaries, not from a hand-kept list.
depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
for library in libc6 libstdc++6 libhidapi-hidraw0 libudev1 liblzma5 libqt6widgets6; do
  [[ $depends == *"$library "* || $depends == *"$library" || $depends == *"$library,"* ]] ||
    fail "Depends lacks $library"
done

dpkg -x "$deb" "$work/root"
if grep -rlI --binary-files=text -e "$build" -e "$source" "$work/root"; then
  fail "files above name the build or source folder"
fi

lintian_log="$work/lintian.log"
lintian --fail-on error --allow-root --tag-display-limit 0 "$deb" >"$lintian_log" 2>&1 || {
  cat "$lintian_log" >&2
  fail "lintian found errors"
}
echo "lintian: $(grep -c . "$lintian_log" || true) lines"
cat "$lintian_log"

# The unpacked program with nothing of this machine's settings: it must
# write under HOME only, never beside itself or into the working folder.
mkdir -p "$work/home" "$work/cwd"
snapshot() { find "$work/root" "$work/cwd" -printf '%p %s %T@\n' | sort; }
snapshot >"$work/before"
output=$(cd "$work/cwd" && env -i PATH=/usr/bin:/bin HOME="$work/home" \
  "$work/root/usr/bin/orvik-cli" --adapter sim --chip ZQ4905/ZQ4805 program \
  "$work/root/usr/share/orvik/examples/touch_demo.hex" 2>&1) || { echo "$output" >&2; fail "orvik-cli program failed"; }
[[ $output == *"芯片烧录成功!"* ]] || { echo "$output" >&2; fail "no success line"; }
snapshot | diff -u "$work/before" - || fail "written outside HOME (above)"
[ -f "$work/home/.config/orvik/Parameters.ini" ] || fail "no Parameters.ini under HOME/.config/orvik"
echo "ok"
