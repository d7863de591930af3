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

packages=(cmake g++ make pkg-config libsdl1.2-compat-dev libsdl-mixer1.2-dev libpng-dev
          libgtest-dev libbenchmark-dev)
if [ "$action" = test ]; then
  packages+=(xvfb xauth xdotool x11-apps openbox)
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
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup.sh: these packages are missing and sudo is not installed; as root, run" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  # Through env, as sudo drops the caller's environment.
  apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
  if ! "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"; then
    echo "Updating the package lists and trying again"
    "${apt[@]}" update -q
    "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

if [ "$sanitize" -eq 1 ]; then
  build="$root/build-asan"
  # Optimised lightly: the sanitizers stay exact and the stock-data tests
  # finish in reasonable time. Line tables are all a report needs (file and
  # line of each frame), and they compile a quarter faster than full debug
  # information.
  options=(-DBRACKMOOR_SANITIZE=ON -DBRACKMOOR_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
           "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1")
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  build="$root/build"
  options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  # CI starts from nothing every time and only needs file and line in what
  # it reports, so it builds with line tables instead of full debug
  # information, which compiles noticeably faster.
  if [ "${CI:-}" = true ]; then
    options+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  fi
fi
jobs=$(nproc 2>/dev/null || echo 2)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${options[@]}"
fi
# Playing needs only the game and the data-set builder, not the tests.
targets=()
[ "$action" = play ] && targets=(--target brackmoor3d mkdata)
cmake --build "$build" -j "$jobs" "${targets[@]}"

case "$action" in
  build) ;;
  test)
    ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 600
    ;;
  play)
    # The data set is the same bytes on every run of the same builder, so it
    # is made again only when the builder changed or a file is missing. The
    # stamp lives beside the directory: the game's working directory holds
    # only what the game reads and writes.
    data="$build/data"
    stamp="$build/data.stamp"
    files=(vswap maphead gamemaps vgahead vgadict vgagraph audiohed audiot
           hintep1 hintep2 hintep3 hintep4 hintep5 hintep6)
    remake=0
    [ -f "$stamp" ] && [ ! "$build/mkdata" -nt "$stamp" ] || remake=1
    for f in "${files[@]}"; do [ -f "$data/$f.bk6" ] || remake=1; done
    if [ "$remake" -eq 1 ]; then
      echo "Making the stock data set in $data"
      rm -f "$stamp"
      mkdir -p "$data"
      "$build/mkdata" "$data"
      touch "$stamp"
    fi
    # Without a display SDL falls back to drawing off screen, and the game
    # would wait at its first prompt with nothing shown.
    if [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ] && [ -z "${SDL_VIDEODRIVER-}" ] &&
       ! compgen -G '/dev/dri/card*' >/dev/null; then
      echo "setup.sh: no display (DISPLAY and WAYLAND_DISPLAY are not set); run the game" >&2
      echo "from a desktop session, or choose an SDL video driver with SDL_VIDEODRIVER" >&2
      exit 1
    fi
    cd "$data"
    exec "$build/brackmoor3d"
    ;;
esac
