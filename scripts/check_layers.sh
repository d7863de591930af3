#!/usr/bin/env bash
# Checks the layering of the sources: the lower layers never include the
# upper ones. src/base depends on nothing else of the game; the data readers
# on the base; the sound manager and the FM chip on the base and the data
# readers. Prints every include that breaks the rule and fails if there is one.
#
#   scripts/check_layers.sh [source root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root/src"

# layer: the directories its files may include from
declare -A allowed=(
  [base]="base"
  [data]="base data"
  [sound]="base data sound"
)

status=0
for layer in base data sound; do
  [ -d "$layer" ] || continue
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/' <<<"$text")
    dir=${target%%/*}
    ok=0
    for a in ${allowed[$layer]}; do
      if [ "$dir" = "$a" ]; then ok=1; fi
    done
    if [ "$ok" = 0 ]; then
      echo "src/$file:$line: $layer may not include \"$target\""
      status=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$layer" || true)
done
if [ "$status" = 0 ]; then echo "layers: base, data and sound include nothing above them"; fi
exit "$status"
