#!/usr/bin/env bash
# Sets up a Debian machine for Brackmoor 3D, builds it, and then plays or tests.
#
#   scripts/setup.sh play             install, build, make the stock data set, start the game
#   scripts/setup.sh test             install, build, run every test
#   scripts/setup.sh build            install and build only
#   ... --sanitize                    the same with AddressSanitizer + UBSan (build-asan/)
#
# Missing Debian packages are installed with apt-get (through sudo when not
# root). A second run finds everything in place and rebuilds only what changed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
action=${1:-build}
sanitize=0
for arg in "${@:2}"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "setup.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
case "$action" in play|test|build) ;; *)
  echo "usage: scripts/setup.sh play|test|build [--sanitize]" >&2; exit 2 ;;
esac

packages=(cmake g++ make pkg-config libsdl1.2-compat-dev libsdl-mixer1.2-dev
          libgtest-dev libbenchmark-dev)
if [ "$action" = test ]; then
  packages+=(xvfb xauth xdotool x11-apps)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

if [ "$sanitize" -eq 1 ]; then
  build="$root/build-asan"
  # Optimised lightly: the sanitizers stay exact and the stock-data tests
  # finish in reasonable time.
  options=(-DBRACKMOOR_SANITIZE=ON -DBRACKMOOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
           "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g")
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build="$root/build"
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
fi
jobs=$(nproc 2>/dev/null || echo 2)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${options[@]}"
fi
cmake --build "$build" -j "$jobs"

case "$action" in
  build) ;;
  test)
    ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
    ;;
  play)
    data="$build/data"
    mkdir -p "$data"
    if [ -x "$build/mkdata" ]; then
      "$build/mkdata" "$data"
    fi
    cd "$data"
    exec "$build/brackmoor3d"
    ;;
esac
