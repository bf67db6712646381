#!/usr/bin/env bash
# The house is layered: a file under src/ includes headers of its own folder
# and of the folders below it only, never of a folder above it or beside it.
# Prints every include that breaks the rule, with its file and line, and
# fails; a folder of src/ missing from the list below fails too.
#
# usage: tools/layering.sh [SRC_FOLDER]
set -euo pipefail

# Bottom to top; folders on one line share a rank and may not include each other.
ranks=(
  platform
  texts
  storage
  cellar
  shell
  catalogue
  search
  exchange
  maintenance
  mainwindow
  "app cli"
)

src=${1:-"$(dirname "$0")/../src"}
src=${src%/}
[ -d "$src" ] || { echo "layering: no folder $src" >&2; exit 2; }

table=""
for i in "${!ranks[@]}"; do
  for folder in ${ranks[$i]}; do
    table+="$folder=$i "
  done
done

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  case " $table" in
    *" $folder="*) ;;
    *) echo "src/$folder/: folder missing from the layers in tools/layering.sh"; status=1 ;;
  esac
done

files=$(find "$src" -mindepth 2 -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
if [ -n "$files" ]; then
  # shellcheck disable=SC2086
  awk -v table="$table" -v src="$src/" '
    BEGIN {
      n = split(table, pairs, " ")
      for (i = 1; i <= n; i++) { split(pairs[i], kv, "="); rank[kv[1]] = kv[2] + 0 }
      bad = 0
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      path = $0
      sub(/^[^"]*"/, "", path)
      sub(/".*$/, "", path)
      if (index(path, "/") == 0)
        next                      # a header of the same folder
      file = substr(FILENAME, length(src) + 1)
      split(file, f, "/")
      split(path, p, "/")
      me = f[1]; target = p[1]
      if (target == me)
        next
      where = "src/" file ":" FNR ": includes \"" path "\""
      if (!(target in rank)) {
        print where " (" target "/ is not one of the layers)"; bad = 1
      } else if (rank[target] >= rank[me]) {
        print where " (" target "/ is not below " me "/)"; bad = 1
      }
    }
    END { exit bad }
  ' $files || status=1
fi
exit $status
