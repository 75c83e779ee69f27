#!/bin/sh
# Builds libjpeg for the Windows build from Debian's own source package of libjpeg-turbo, as a
# static library for x86_64-w64-mingw32, and prints the folder it is installed in. Each source
# version is built once and kept in the cache folder; later calls only print the folder.
#
#   sh scripts/build-windows-libjpeg.sh <cache folder> <CMake toolchain file>
set -eu

cache=$1
toolchain=$2
package=libjpeg-turbo
target=x86_64-w64-mingw32

say() { echo "build-windows-libjpeg: $*" >&2; }

# apt-get source needs deb-src entries, which scripts/install-deps.sh adds. Configuring never
# changes the system: without them this only says what to run.
ensure_source_entries() {
  apt-get source --print-uris "$package" >/dev/null 2>&1 && return 0
  say "apt has no deb-src entries for $package: run sh scripts/install-deps.sh as root first"
  exit 1
}

ensure_source_entries
# The version apt would fetch, from the name of its .dsc file.
dsc=$(apt-get source --print-uris "$package" | sed -n "s/.*'[^']*\/\(${package}_[^']*\.dsc\)'.*/\1/p")
version=${dsc#"${package}_"}
version=${version%.dsc}
[ -n "$version" ] || { say "cannot tell the version of $package"; exit 1; }

mkdir -p "$cache"
# Keyed by the source version and by this recipe with its tool chain, so a change to either builds
# afresh.
recipe=$(cat "$0" "$toolchain" | cksum | cut -d ' ' -f 1)
prefix="$cache/$package-$version-$target-$recipe"
if [ -f "$prefix/lib/libjpeg.a" ]; then
  echo "$prefix"
  exit 0
fi

# Two configures at once build it once.
exec 9>"$cache/$package.lock"
flock 9
if [ -f "$prefix/lib/libjpeg.a" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache/$package-work.XXXXXX")
trap 'rm -rf "$work"' EXIT
say "fetching the source of $package $version"
(cd "$work" && apt-get source -qq "$package" >/dev/null 2>&1) ||
  (cd "$work" && apt-get source "$package" >&2)
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n 1)
[ -n "$source_dir" ] || { say "apt-get source left no source folder"; exit 1; }

say "building $package $version for $target"
# Only the static library: no SIMD (it would need an assembler), no TurboJPEG API, no tools. The
# C library's own sscanf and sprintf, which Windows ships, rather than mingw-w64's larger copies
# linked into every program.
cmake -S "$source_dir" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_C_FLAGS="-ffunction-sections -fdata-sections -D__USE_MINGW_ANSI_STDIO=0" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --target jpeg-static -j 2 >"$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; exit 1; }

staging="$prefix.partial"
rm -rf "$staging"
mkdir -p "$staging/lib" "$staging/include"
cp "$work/build/libjpeg.a" "$staging/lib/"
cp "$work/build/jconfig.h" "$source_dir/jpeglib.h" "$source_dir/jmorecfg.h" \
  "$source_dir/jerror.h" "$staging/include/"
mv "$staging" "$prefix"
echo "$prefix"
