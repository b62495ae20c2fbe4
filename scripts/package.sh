#!/usr/bin/env bash
# Builds the Debian package: a release build in a folder of its own (or in the
# build folder given, as that is configured) is installed into a staging root
# with the prefix /usr, its library dependencies are computed by dpkg-shlibdeps,
# and dpkg-deb packs it into <build>/wishreel_<version>_<arch>.deb.
# The resource bundle of the main build (build/resources) is reused when there
# is one; otherwise the package build generates it (several minutes).
# Usage: scripts/package.sh [BUILD_DIR]   (default build-deb)
# DEB_MAINTAINER names the package's maintainer ("Name <address>").
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
maintainer=${DEB_MAINTAINER:-Wishreel developers <wishreel@localhost>}
umask 022

bundle=()
if [[ -f build/resources/sample1.jpg && $(realpath build) != $(realpath -m "$build") ]]; then
    bundle=(-DWISHREEL_BUILD_RESOURCES=OFF "-DWISHREEL_RESOURCES_DIR=$(realpath build/resources)")
fi
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWISHREEL_WERROR=ON "${bundle[@]}" >/dev/null
fi
cmake --build "$build" -j2 --target wishreel wishreel-cli wishreel_icons

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
# The staging root is laid out as dpkg-shlibdeps expects a package's files
# (debian/<package>/ with its DEBIAN/), beside a minimal package list of the
# kind it reads.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/debian/wishreel
DESTDIR=$stage cmake --install "$build" --prefix /usr --strip >/dev/null
# Debian keeps manual pages compressed.
gzip -9n "$stage"/usr/share/man/man1/*.1
mkdir -p "$stage/DEBIAN"
printf 'Source: wishreel\n\nPackage: wishreel\nArchitecture: any\n' >"$work/debian/control"
libraries=$(cd "$work" && dpkg-shlibdeps -O -e"$stage/usr/bin/wishreel" -e"$stage/usr/bin/wishreel-cli" |
    sed -n 's/^shlibs:Depends=//p')
# Loaded at run time, so invisible to dpkg-shlibdeps: the WebP and TIFF readers
# of the photo picker, and the face detector's cascade.
depends="$libraries, qt6-image-formats-plugins, opencv-data"

cat >"$stage/DEBIAN/control" <<CONTROL
Package: wishreel
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Recommends: xdg-utils, qt6-wayland
Section: video
Priority: optional
Description: birthday greeting movies from photos
 Wishreel turns photos into a birthday greeting movie with transitions,
 songs, frames, themes, stickers, captions, colour looks and glitter, and
 trims movies into square clips. wishreel-cli does the same from a terminal.
CONTROL

package=$(realpath -m "$build/wishreel_${version}_$arch.deb")
# Photos, songs and fonts are compressed already: quick gzip saves the time xz would spend.
dpkg-deb --root-owner-group -Zgzip -z1 --build "$stage" "$package" >/dev/null
echo "$package"
