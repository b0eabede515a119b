#!/bin/sh
# Draws resources/parref/k.bmp and gransostav.bmp (see draw_pictures.cpp). Needs Qt 6 and a C++
# compiler; run from anywhere: sh tools/refpictures/make_pictures.sh
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
c++ -std=c++20 -fPIC "$here/draw_pictures.cpp" -o "$out/draw_pictures" $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$out/draw_pictures" "$here/../../resources/parref"
rm -rf "$out"
