#!/usr/bin/env bash
# check.sh BUILD_DIR LIBDIR: installs the build, then builds and runs a host against that copy.
set -euo pipefail

host=$(dirname "$0")/host
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
libdir=$prefix/$2

cmake --install "$1" --prefix "$prefix" >/dev/null

for header in $(cd "$prefix/include" && find dazodade -mindepth 2 -name '*.h'); do
  grep -qF "\"$header\"" "$prefix/include/dazodade/dazodade.h" ||
    { echo "dazodade.h does not include $header" && exit 1; }
done

cmake -S "$host" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$work/build"
"$work/build/host"

# shellcheck disable=SC2046,SC2086
$CXX $CXXFLAGS -std=c++20 "$host/host.cpp" -o "$work/host" \
  $(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs dazodade)
LD_LIBRARY_PATH=$libdir "$work/host"
