#!/usr/bin/env bash
# Installs the Debian packages the suite builds with, when some are missing,
# then configures and builds one CMake preset (default: "default").
# Quiet when everything is already there.
set -euo pipefail

preset=${1:-default}
root=$(cd "$(dirname "$0")/.." && pwd)

# The command lines' libraries; the Windows build takes only the header-only
# ones from Debian (tools/windows-deps.sh builds the rest from source) with
# the MinGW-w64 cross compiler, Wine to run its tests and dpkg-dev for
# apt-get source.
headers=(libfmt-dev libcli11-dev libsimpleini-dev nlohmann-json3-dev)
case "$preset" in
  windows*)
    packages=(cmake ninja-build dpkg-dev xz-utils g++-mingw-w64-x86-64-posix wine64 "${headers[@]}")
    ;;
  *)
    packages=(cmake ninja-build g++ pkg-config "${headers[@]}" libhidapi-dev libudev-dev liblzma-dev xz-utils)
    if [ "$preset" != linux-cli ]; then
      packages+=(
        qt6-base-dev qt6-svg-dev fonts-noto-cjk  # Debian 12 names the Qt Svg headers qt6-svg-dev
        libgtest-dev libgmock-dev libbenchmark-dev
        dpkg-dev help2man lintian python3
      )
    fi
    ;;
esac
[ "$preset" = fuzz ] && packages+=(clang)
# With the windows: the host's Qt of the same version for moc, rcc and uic,
# rsvg-convert for the pictures (no Qt Svg), the CJK fonts Wine shows, unzip
# for the package's test, Xvfb for the windows shown (the package's test,
# tools/windows-screenshots.sh) and xwininfo and xprop to find them there.
if [ "$preset" = windows-gui ]; then
  packages+=(qt6-base-dev qt6-base-dev-tools librsvg2-bin fonts-noto-cjk unzip xvfb xauth x11-utils)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing ${missing[*]}" >&2
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [[ $preset == windows* ]]; then
  "$root/tools/windows-deps.sh"
fi
if [ "$preset" = windows-gui ]; then
  "$root/tools/windows-qt.sh"
fi

cd "$root"
if [ ! -f "build/$preset/CMakeCache.txt" ]; then
  cmake --preset "$preset" >/dev/null
fi
if [ "$preset" = fuzz ]; then
  cmake --build --preset fuzz --target fuzzers  # the windows and the tools are no harness's business
else
  cmake --build --preset "$preset"
fi
