#!/usr/bin/env bash
# Cross-builds Brackmoor 3D for 32-bit ARM Linux (Debian's armel, the ABI
# nearest the handheld's) and runs its tests under qemu-user:
#
#   scripts/cross-arm.sh            install what is missing, make the sysroot, build, test
#   scripts/cross-arm.sh build      the same without the tests
#
# The game, the data builder and the tests are built in build-arm/. Their
# libraries (SDL 1.2 API, SDL_mixer 1.2, GoogleTest) come from Debian's armel
# packages, downloaded through a private package state and unpacked into
# build-arm/sysroot rather than installed beside the host's: mixing the two
# architectures' installed packages can fail on version skew.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
action=${1:-test}
case "$action" in build|test) ;; *) echo "usage: scripts/cross-arm.sh [build|test]" >&2; exit 2 ;; esac
build="$root/build-arm"
sysroot="$build/sysroot"
jobs=$(nproc 2>/dev/null || echo 2)

packages=(cmake make pkg-config g++-arm-linux-gnueabi qemu-user dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
  if ! "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"; then
    "${apt[@]}" update -q
    "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

# The sysroot: the armel packages and everything they depend on, resolved
# against an empty package list so nothing of the host's leaks in.
armel=(libsdl1.2-compat-dev libsdl-mixer1.2-dev libgtest-dev libstdc++6 libgcc-s1 libc6-dev)
if [ ! -f "$sysroot/.complete" ]; then
  echo "Making the armel sysroot in $sysroot"
  state="$build/apt"
  rm -rf "$sysroot" "$state"
  mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$sysroot"
  : > "$state/status"
  apt_armel=(apt-get -q -o APT::Architecture=armel -o APT::Architectures::=armel
             -o "Dir::State=$state" -o "Dir::State::Lists=$state/lists"
             -o "Dir::State::status=$state/status" -o "Dir::Cache=$state/cache"
             -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
  "${apt_armel[@]}" update
  "${apt_armel[@]}" install --download-only -y --no-install-recommends "${armel[@]}"
  for deb in "$state"/cache/archives/*.deb; do dpkg-deb -x "$deb" "$sysroot"; done
  touch "$sysroot/.complete"
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/arm-linux-gnueabi.cmake" \
        -DBRACKMOOR_ARM_SYSROOT="$sysroot" -DBRACKMOOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs"

if [ "$action" = test ]; then
  # The unit tests and the stock-data tests. The end-to-end tests drive the
  # game on a virtual X display and record its sound, and the installed
  # game's launcher starts the ARM game from a host shell; they run in the
  # desktop build.
  export QEMU_LD_PREFIX="$sysroot"
  ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 1800 \
        -E '^(TitleEndToEnd|ProgramRecording|SoundRecording)\.|^Installed$'
fi
