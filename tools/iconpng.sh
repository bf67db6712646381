#!/usr/bin/env bash
# Renders the application icon as the PNG files the program embeds (it
# links no SVG module): resources/icon/tonnel-96.png and its @2x twin.
# Run again after changing resources/icon/tonnel.svg (needs rsvg-convert,
# from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../resources/icon"
rsvg-convert -w 96 -h 96 tonnel.svg -o tonnel-96.png
rsvg-convert -w 192 -h 192 tonnel.svg -o tonnel-96@2x.png
