#!/bin/bash
# Takes the user manual's pictures again from the real windows, on the
# sample dossier, into resources/manual/images/ (then rebuild to copy them
# into the build tree's manual). Usage: tools/manual-screenshots.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
images=$root/resources/manual/images

cmake --build "$build" --target tonnel-manual-shots
mkdir -p "$images"
# The windows are drawn by Qt's offscreen platform: no display is needed and
# the pictures do not depend on a window manager's frames.
TONNEL_MANUAL_SHOTS=$images QT_QPA_PLATFORM=offscreen "$build/bin/tonnel-manual-shots" --gtest_brief=1
# Smaller files, same pixels, when optipng is there.
if command -v optipng >/dev/null; then
    optipng -quiet -o2 "$images"/*.png
fi
ls "$images"
