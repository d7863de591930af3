#!/bin/sh
# Starts Brackmoor 3D in the player's own directory.
#
# The game reads its data set from, and writes its configuration, saved
# games and screenshots into, its working directory. That directory is
# ${XDG_DATA_HOME:-~/.local/share}/brackmoor3d: it holds links to the
# installed stock data set, so the installed files are never written. A data
# set the player puts there (their own, or a smaller one under another
# extension) is used instead of the stock one.
set -eu

here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
share="$prefix/share/brackmoor3d"
game="$prefix/libexec/brackmoor3d/brackmoor3d"
dir="${XDG_DATA_HOME:-${HOME:?HOME is not set}/.local/share}/brackmoor3d"

mkdir -p "$dir"

# The player's own data set: any page file there that is not a link of ours.
own=0
for page in "$dir"/vswap.*; do
  [ -f "$page" ] && [ ! -L "$page" ] && own=1
done

for file in "$share"/*; do
  [ -f "$file" ] || continue
  target="$dir/$(basename "$file")"
  if [ "$own" -eq 1 ]; then
    # Links of an earlier start would mix the two sets.
    [ -L "$target" ] && rm -f "$target"
  elif [ -L "$target" ] || [ ! -e "$target" ]; then
    ln -sfn "$file" "$target"
  fi
done

cd "$dir"
exec "$game" "$@"
