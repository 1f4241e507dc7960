#!/usr/bin/env bash
# Builds Qt for Windows -- Core, Gui, Widgets, Network and Test with the
# windows, offscreen and minimal platform plugins -- from Debian's own qt6-base
# source package, cross-compiled with MinGW-w64, as DLLs, into
# build/windows-qt/prefix. Debian ships no Qt for MinGW.
#
# moc, rcc and uic come from the host's Qt of the same version (qt6-base-dev),
# so nothing here runs on Windows. What the suite does not use is switched off,
# and so are the features Qt 6.4.2 from Debian's source cannot build for
# Windows: tablet events (Debian strips the tablet header), TLS (no Schannel,
# no OpenSSL) and dynamic OpenGL, which stays on without OpenGL and then
# breaks the windows platform plugin. Direct2D stays on, as the DirectWrite
# font database of that plugin is compiled into Gui only with it; its own
# platform plugin (direct2d1_1) is not built.
#
# Long: about 22 minutes on two free cores. The prefix is kept until an
# input changes: the source package's version, the host Qt, the compiler, the
# toolchain file or the configuration below. Run it under `nice` on a shared
# machine; ORVIK_JOBS sets the build's parallelism (default: ninja's own).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
qt="$root/build/windows-qt"
prefix="$qt/prefix"
toolchain="$root/cmake/toolchains/mingw-w64-x86_64.cmake"

features_off=(
  sql dbus opengl dynamicgl vulkan concurrent printsupport xml
  tabletevent schannel ssl openssl
  direct2d1_1 tuiotouch jpeg gif ico
  http networkdiskcache dnslookup udpsocket
  pdf textodfwriter textmarkdownreader textmarkdownwriter
)
# Optimised for size: smaller DLLs to ship, and about a third less compile
# time than Release's -O3. The few source names Qt's asserts keep are
# written relative to the source folder: the DLLs shipped name no folder of
# the machine they were built on.
source_map="-fmacro-prefix-map=$qt/src/="
options=(
  -DCMAKE_BUILD_TYPE=Release -DFEATURE_optimize_size=ON -DBUILD_SHARED_LIBS=ON
  "-DCMAKE_C_FLAGS=$source_map" "-DCMAKE_CXX_FLAGS=$source_map"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_pkg_config=OFF
)
for feature in "${features_off[@]}"; do options+=("-DFEATURE_$feature=OFF"); done

uri=$(apt-get source --print-uris -qq qt6-base 2>/dev/null | grep '\.dsc' || true)
[ -n "$uri" ] || {
  echo "apt-get source finds no qt6-base: add Debian's deb-src lines (tools/setup.sh)" >&2
  exit 1
}

key=$({
  echo "$uri" "${options[@]}"
  dpkg-query -W qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix 2>/dev/null
  cat "$toolchain"
} | sha256sum | cut -d' ' -f1)
if [ "$(cat "$prefix/.key" 2>/dev/null)" = "$key" ]; then exit 0; fi

echo "Building Qt for Windows in $qt (long)" >&2
started=$SECONDS

# Qt compiles with precompiled headers, which ccache caches only when told to.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi
jobs=()
[ -z "${ORVIK_JOBS:-}" ] || jobs=(-j "$ORVIK_JOBS")

# A build of the same inputs that was stopped goes on where it stopped.
if [ "$(cat "$qt/build/.key" 2>/dev/null)" != "$key" ]; then
  rm -rf "$qt"
  mkdir -p "$qt/src"
  apt_options=()
  [ "$(id -u)" -ne 0 ] || apt_options=(-o APT::Sandbox::User=root)
  (cd "$qt/src" && apt-get source -qq "${apt_options[@]}" qt6-base >/dev/null)
  source=$(find "$qt/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')
  cmake -S "$source" -B "$qt/build" -G Ninja --toolchain "$toolchain" "${launcher[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}"
  echo "$key" >"$qt/build/.key"
fi
cmake --build "$qt/build" "${jobs[@]}"
cmake --install "$qt/build" >/dev/null

echo "$key" >"$prefix/.key"
echo "Built Qt for Windows in $((SECONDS - started)) s" >&2
