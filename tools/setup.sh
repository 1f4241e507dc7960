#!/usr/bin/env bash
# Installs the Debian packages the suite builds with, when some are missing,
# then configures and builds one CMake preset (default: "default").
# Quiet when everything is already there.
set -euo pipefail

preset=${1:-default}
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ pkg-config
  libfmt-dev libcli11-dev libsimpleini-dev nlohmann-json3-dev
  libhidapi-dev libudev-dev
  qt6-base-dev qt6-svg-dev fonts-noto-cjk  # Debian 12 names the Qt Svg headers qt6-svg-dev
  liblzma-dev xz-utils
  libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev help2man lintian
)
[ "$preset" = fuzz ] && packages+=(clang)
# The Windows build: Debian's MinGW-w64 cross compiler and Wine to run its
# tests; only the header-only libraries of the list above, and dpkg-dev for
# apt-get source (tools/windows-deps.sh builds the compiled ones).
if [[ $preset == windows* ]]; then
  packages=(
    cmake ninja-build dpkg-dev xz-utils
    g++-mingw-w64-x86-64-posix wine64
    libfmt-dev libcli11-dev libsimpleini-dev nlohmann-json3-dev
  )
fi
# With the windows: the host's Qt of the same version for moc, rcc and uic,
# rsvg-convert for the pictures (no Qt Svg), the CJK fonts Wine shows, unzip
# for the package's test, Xvfb for the screenshots (tools/windows-screenshots.sh).
if [ "$preset" = windows-gui ]; then
  packages+=(qt6-base-dev qt6-base-dev-tools librsvg2-bin fonts-noto-cjk unzip xvfb xauth)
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
