#!/usr/bin/env bash
# Installs every Debian package the project needs (skipping what is already
# there) and the pinned npm artwork sources of the resource generator.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential cmake pkg-config git
    qt6-base-dev qt6-svg-dev libgl-dev
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
    libmpv-dev
    qt6-image-formats-plugins libheif-dev libwebp-dev libjpeg-dev libfreetype-dev
    libopencv-objdetect-dev opencv-data
    libfluidsynth-dev musescore-general-soundfont-small
    libaubio-dev
    librsvg2-dev
    python3-fonttools python3-brotli
    fonts-dancingscript fonts-bebas-neue
    fonts-comic-neue fonts-comfortaa fonts-sil-andika
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth
    ffmpeg bc time
    desktop-file-utils appstream dpkg-dev
    clang-format
    clang libclang-rt-14-dev llvm-14
    nodejs npm
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# A machine with its own Node.js (not from Debian) needs no Debian nodejs/npm.
if command -v node >/dev/null && command -v npm >/dev/null; then
    filtered=()
    for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
    missing=("${filtered[@]}")
fi

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [[ -f tools/assets/package-lock.json ]]; then
    stamp=tools/assets/node_modules/.installed-lock
    if ! cmp -s tools/assets/package-lock.json "$stamp" 2>/dev/null; then
        (cd tools/assets && npm ci --no-audit --no-fund --loglevel=error)
        cp tools/assets/package-lock.json "$stamp"
    fi
fi
