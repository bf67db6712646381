#!/usr/bin/env bash
# The layering check on a small made-up tree: what it must refuse, what it
# must let through, and its exit status.
set -u
checker=${1:?usage: layering_test.sh tools/layering.sh}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
src=$tree/src
mkdir -p "$src"/{platform,storage,cellar,shell,mainwindow,app,cli}

fail() { echo "FAIL: $*"; exit 1; }

# A clean tree passes.
printf '#include "platform/a.h"\n#include "storage/b.h"\n#include "own.h"\n#include <QString>\n' > "$src/cellar/ok.cpp"
printf '#include "mainwindow/mainform.h"\n#include "cellar/ok.h"\n' > "$src/app/main.cpp"
out=$(bash "$checker" "$src") || fail "a clean tree is refused: $out"

# Upward, sideways at the top, unknown folders and a folder left out of the list.
printf '#include "shell/cards.h"\n' > "$src/cellar/up.h"
printf '  #  include "app/startup.h"\n' > "$src/cli/main.cpp"
printf '#include "nowhere/x.h"\n' > "$src/platform/odd.cpp"
mkdir "$src/extra"
out=$(bash "$checker" "$src") && fail "a broken tree passes"
for expected in 'src/cellar/up.h:1: includes "shell/cards.h" (shell/ is not below cellar/)' \
                'src/cli/main.cpp:1: includes "app/startup.h" (app/ is not below cli/)' \
                'src/platform/odd.cpp:1: includes "nowhere/x.h" (nowhere/ is not one of the layers)' \
                'src/extra/: folder missing from the layers in tools/layering.sh'; do
  grep -qxF "$expected" <<<"$out" || fail "missing: $expected"$'\n'"got:"$'\n'"$out"
done
[ "$(wc -l <<<"$out")" -eq 4 ] || fail "more than the four faults reported:"$'\n'"$out"
echo "ok"
