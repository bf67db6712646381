#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12, as root), then
# configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev libfontconfig-dev libqt6sql6-sqlite libqt6sql6-odbc libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3 unixodbc unixodbc-dev odbcinst libsqliteodbc
  libgtest-dev libgmock-dev
  libgcab-dev gcab cabextract libssl-dev zlib1g-dev libisal-dev
  libjpeg62-turbo-dev libcurl4-openssl-dev libsane-dev libsane1 sane-utils python3
  xvfb xauth fonts-dejavu-core fonts-dejavu-extra poppler-utils
  librsvg2-bin desktop-file-utils appstream groff-base dpkg-dev file
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installation de : ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONNEL_WERROR=ON >/dev/null
cmake --build build
