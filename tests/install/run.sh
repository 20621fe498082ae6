#!/bin/sh
# The installed package as an application sees it. Each step uses only the
# scratch prefix the first step installs into:
#   run.sh install BUILD_DIR PREFIX CONFIG
#   run.sh pkg-config PREFIX LIBDIR WORK_DIR C_COMPILER "EXTRA_FLAGS"
#   run.sh find-package PREFIX LIBDIR WORK_DIR CXX_COMPILER GENERATOR "EXTRA_FLAGS"
#   run.sh subproject SOURCE_DIR WORK_DIR GENERATOR
# Consumers run with the prefix's library directory on the loader path, as
# an application installed beside a non-system prefix would.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
step=$1
shift

case "$step" in
install)
  build=$1 prefix=$2 config=$3
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" --config "$config"
  ;;
pkg-config)
  prefix=$1 libdir=$2 work=$3 cc=$4 extra=$5
  mkdir -p "$work"
  PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
  export PKG_CONFIG_PATH
  found=$(pkg-config --variable=pcfiledir ostrel-imagetransform)
  if [ "$found" != "$prefix/$libdir/pkgconfig" ]; then
    echo "ostrel-imagetransform.pc found in $found, not in the prefix" >&2
    exit 1
  fi
  flags=$(pkg-config --cflags --libs ostrel-imagetransform)
  echo "$cc $extra consumer.c $flags"
  # shellcheck disable=SC2086 # the flags are words
  "$cc" $extra -std=c99 -Wall -Wextra -o "$work/c_consumer" "$here/consumer.c" $flags
  LD_LIBRARY_PATH="$prefix/$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$work/c_consumer"
  ;;
find-package)
  prefix=$1 libdir=$2 work=$3 cxx=$4 generator=$5 extra=$6
  rm -rf "$work"
  cmake -S "$here/cxx_consumer" -B "$work" -G "$generator" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$extra" -DCMAKE_EXE_LINKER_FLAGS="$extra" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DOSTREL_EXPECTED_PREFIX="$prefix"
  cmake --build "$work"
  LD_LIBRARY_PATH="$prefix/$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" "$work/consumer"
  ;;
subproject)
  # Configures only: a parent project must not need GoogleTest.
  source=$1 work=$2 generator=$3
  rm -rf "$work"
  cmake -S "$here/parent_project" -B "$work" -G "$generator" -DOSTREL_SOURCE_DIR="$source" \
    -DOSTREL_BUILD_BENCH=OFF -DOSTREL_BUILD_EXAMPLES=OFF
  ;;
*)
  echo "unknown step $step" >&2
  exit 2
  ;;
esac
