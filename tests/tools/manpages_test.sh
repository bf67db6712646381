#!/usr/bin/env bash
# The manual page of tonnel-cli names every command and option its help
# prints, and both pages format without a warning.
set -u
cli=${1:?usage: manpages_test.sh TONNEL_CLI MAN_FOLDER}
man=${2:?usage: manpages_test.sh TONNEL_CLI MAN_FOLDER}
fail() { echo "FAIL: $*"; exit 1; }

help=$("$cli" 2>&1)
[ $? -eq 2 ] || fail "tonnel-cli without arguments does not end with status 2"
commands=$(grep -oP '^  tonnel-cli --data DOSSIER \K[a-z|]+' <<<"$help" | tr '|' '\n' | sort -u)
options=$(grep -oP -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
[ -n "$commands" ] && [ -n "$options" ] || fail "no command or option found in the help:"$'\n'"$help"

page=$(cat "$man/tonnel-cli.1")
for c in $commands; do
  # A command is described by a paragraph that starts with its name in bold.
  grep -q "^\\\\fB$c\\\\fR" <<<"$page" || fail "tonnel-cli.1 does not describe the command $c"
done
for o in $options; do
  roff=${o//-/\\-}
  grep -qF "\\fB$roff\\fR" <<<"$page" || fail "tonnel-cli.1 does not describe the option $o"
done

if command -v groff >/dev/null; then
  for p in tonnel.1 tonnel-cli.1; do
    warnings=$(groff -mandoc -ww -z -k "$man/$p" 2>&1)
    [ -z "$warnings" ] || fail "$p: $warnings"
  done
fi
echo "manual pages cover $(wc -w <<<"$commands") commands and $(wc -w <<<"$options") options"
