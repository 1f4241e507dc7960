#!/usr/bin/env bash
# Builds the libraries the Windows cross build links and Debian does not ship
# for MinGW-w64 -- hidapi (its Windows backend), liblzma (xz-utils) and
# GoogleTest -- from Debian's own source packages, as static libraries, into
# build/windows-deps/prefix. The header-only libraries need nothing here: the
# build takes Debian's headers as they are (cmake/OrvikHostHeaders.cmake).
#
# The prefix is kept until an input changes: a source package's version, the
# toolchain file or this script. Assumes the packages of tools/setup.sh windows.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/windows-deps"
prefix="$deps/prefix"
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"
sources=(hidapi xz-utils googletest)

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# The source packages come from the same archive as the binary ones.
source_uris() { apt-get source --print-uris -qq "${sources[@]}" 2>/dev/null | grep '\.dsc' || true; }
uris=$(source_uris)
if [ -z "$uris" ]; then
  list=/etc/apt/sources.list.d/orvik-deb-src.sources
  echo "Adding Debian's source archive ($list)" >&2
  release=$(. /etc/os-release && echo "$VERSION_CODENAME")
  "${sudo[@]}" tee "$list" >/dev/null <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $release $release-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  "${sudo[@]}" apt-get update -qq
  uris=$(source_uris)
  [ -n "$uris" ] || { echo "apt-get source finds no ${sources[*]}" >&2; exit 1; }
fi

key=$( { echo "$uris"; cat "$toolchain" "$0"; } | sha256sum | cut -d' ' -f1)
if [ "$(cat "$prefix/.key" 2>/dev/null)" = "$key" ]; then exit 0; fi

echo "Building ${sources[*]} for Windows in $deps" >&2
started=$SECONDS
rm -rf "$deps"
mkdir -p "$deps/src"
cd "$deps/src"
apt_options=()
[ "$(id -u)" -ne 0 ] || apt_options=(-o APT::Sandbox::User=root)
apt-get source -qq "${apt_options[@]}" "${sources[@]}" >/dev/null

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# build NAME TARGET... -- CMAKE_OPTION...: configures the unpacked source
# NAME, builds the targets and installs the install components they belong to.
build() {
  local name=$1
  shift
  local source
  source=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$name-*")
  cmake -S "$source" -B "$deps/build/$name" -G Ninja --toolchain "$toolchain" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
}

build hidapi -DHIDAPI_BUILD_HIDTEST=OFF
cmake --build "$deps/build/hidapi" >/dev/null
cmake --install "$deps/build/hidapi" >/dev/null

# liblzma only: the xz tools are not needed.
build xz-utils -DBUILD_TESTING=OFF
cmake --build "$deps/build/xz-utils" --target liblzma >/dev/null
for component in liblzma_Runtime liblzma_Development; do
  cmake --install "$deps/build/xz-utils" --component "$component" >/dev/null
done

build googletest -DINSTALL_GTEST=ON
cmake --build "$deps/build/googletest" >/dev/null
cmake --install "$deps/build/googletest" >/dev/null

echo "$key" >"$prefix/.key"
echo "Built the Windows libraries in $((SECONDS - started)) s" >&2
