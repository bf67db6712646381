#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves it elsewhere, and starts
# the installed programs with an empty home: they must find their
# installation files beside themselves, never in the build tree. A second
# install over the first must leave the installation and the user's data
# working. The desktop and AppStream files are checked by their validators
# when those are installed.
set -u
usage="usage: install_test.sh CMAKE BUILD_DIR APP_ID"
cmake=${1:?$usage}
build=${2:?$usage}
app_id=${3:?$usage}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; exit 1; }
install_into() {
  "$cmake" --install "$build" --prefix "$1" >"$work/install.log" 2>&1 || fail "cmake --install failed:"$'\n'"$(cat "$work/install.log")"
}
# A user's bare environment: an empty home, no display, the system's PATH.
bare() { env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }

install_into "$work/first"
# Moved elsewhere, the installation still finds its files: nothing points
# at the prefix it was installed to, nor at the build tree.
mv "$work/first" "$work/prefix"
prefix=$work/prefix
share=$prefix/share

for f in bin/tonnel bin/tonnel-cli \
         share/tonnel/Ressources/DB/Data/Access/TONNEL.MDB share/tonnel/Ressources/DB/db.ini \
         share/tonnel/Ressources/DB/SortWineList.def share/tonnel/Maj/BD_193.maj \
         "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
         "share/icons/hicolor/scalable/apps/$app_id.svg" \
         "share/icons/hicolor/16x16/apps/$app_id.png" "share/icons/hicolor/256x256/apps/$app_id.png" \
         share/man/man1/tonnel.1.gz share/man/man1/tonnel-cli.1.gz share/doc/tonnel/copyright; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# Every installation file of the build tree is installed, those added later included.
(cd "$build/share/tonnel" && find . -type f | sort) >"$work/built"
(cd "$share/tonnel" && find . -type f | sort) >"$work/installed"
missing=$(comm -23 "$work/built" "$work/installed")
[ -z "$missing" ] || fail "installation files left out:"$'\n'"$missing"
gzip -t "$share/man/man1/tonnel.1.gz" "$share/man/man1/tonnel-cli.1.gz" || fail "a manual page is not a gzip file"

mkdir -p "$work/home"
cli=$prefix/bin/tonnel-cli
data=$work/data
out=$(bare "$cli" --data "$data" init 2>&1) || fail "installed tonnel-cli init failed: $out"
[ -s "$data/Data/Access/TONNEL.MDB" ] || fail "init copied no database"
for f in db.ini SortList.def; do
  [ -f "$data/$f" ] || fail "init did not copy $f from the installation"
done
out=$(bare "$cli" --data "$data" sql "INSERT INTO PROFILES (FullName) VALUES ('Cave installée')" 2>&1) \
  || fail "writing a dossier failed: $out"
# The sort file of the installation orders the main list.
out=$(bare "$cli" --data "$data" view 2>&1) || fail "view failed: $out"
grep -q '^ORDER BY ' <<<"$out" || fail "view printed no ORDER BY line: $out"
[ -z "$(ls -A "$work/home")" ] || fail "the command line wrote into the home folder: $(ls -A "$work/home")"

# The windowed program, first start with an empty home: it lays out the data
# folder in the documents folder, opens its main window, and closes on SIGTERM.
if [ -f "$build/bin/tonnel" ]; then
  env -i HOME="$work/home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/tonnel" >"$work/tonnel.log" 2>&1 &
  pid=$!
  user_data="$work/home/Documents/Plexido Software Development/Korvane Tonnel a vin"
  for _ in $(seq 1 300); do
    [ -f "$user_data/Data/tonnel.lock" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  started=$([ -f "$user_data/Data/Access/TONNEL.MDB" ] && [ -f "$user_data/Data/tonnel.lock" ] && echo yes)
  # Time to open the main window and reach the event loop, where SIGTERM
  # closes it as the user would; killed before (status 143) means it was stuck.
  sleep 5
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null && fail "the installed program did not close on SIGTERM: $(cat "$work/tonnel.log")"
  wait "$pid"
  status=$?
  [ "$started" = yes ] || fail "the installed program did not start on an empty home: $(cat "$work/tonnel.log")"
  [ "$status" -eq 0 ] || fail "the installed program ended with status $status: $(cat "$work/tonnel.log")"
  [ -s "$user_data/tonnel.ini" ] || fail "the installed program closed without saving its settings"
fi

# A second install over the first is harmless: same files, the programs work,
# the user's data is as it was.
(cd "$prefix" && find . -type f | sort) >"$work/before"
install_into "$prefix"
(cd "$prefix" && find . -type f | sort) >"$work/after"
cmp -s "$work/before" "$work/after" || fail "the second install changed the files: $(diff "$work/before" "$work/after")"
out=$(bare "$cli" --data "$data" init 2>&1) || fail "init after a second install failed: $out"
out=$(bare "$cli" --data "$data" sql "SELECT FullName FROM PROFILES WHERE FullName = 'Cave installée'" 2>&1) \
  || fail "reading the dossier after a second install failed: $out"
grep -qx 'Cave installée' <<<"$out" || fail "the user's dossier was lost by the second install: $out"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$share/applications/$app_id.desktop" || fail "desktop-file-validate refused the desktop entry"
else
  echo "desktop-file-validate not installed: not checked"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli refused the metainfo file"
else
  echo "appstreamcli not installed: not checked"
fi
echo "installed, started and validated"
