#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets: small valid files of every kind
# each target reads, one folder per target.
#   scripts/make-fuzz-seeds.sh SEED_FOLDER   (after build-fuzz/ is configured)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=$(realpath -m "$1")
build=build-fuzz
mkdir -p "$seeds"/{photo,gif,lookup,movie,song,project}

# Photos (JPEG, PNG, WebP, BMP, TIFF, HEIC) and lookup images, through Qt and libheif;
# greeting project files through the project file's writer.
# The maker is built with the fuzz flags but is not under test: libheif's x265
# encoder keeps two blocks to the end of the process, so leaks are not checked.
cmake --build $build -j2 --target fuzz_make_seeds >/dev/null
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen $build/fuzz/fuzz_make_seeds "$seeds"

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
picture="testsrc2=size=64x48:rate=10"
sound="sine=frequency=440:sample_rate=44100"

# Photos the ffmpeg program writes as well: a GIF still.
ff -f lavfi -i "$picture" -frames:v 1 "$seeds/photo/still.gif"

# Animated GIFs: a few frames with a palette of their own, and one with transparency.
ff -f lavfi -i "$picture:duration=0.4" -vf "split[a][b];[a]palettegen=max_colors=16[p];[b][p]paletteuse" \
    "$seeds/gif/animated.gif"
ff -f lavfi -i "$picture:duration=0.3" -vf "format=rgba,geq=r='r(X,Y)':a='if(lt(X,20),0,255)',split[a][b];[a]palettegen=reserve_transparent=1[p];[b][p]paletteuse" \
    "$seeds/gif/transparent.gif"

# Movies: H.264 + AAC in MP4 (index first and last), MOV turned a quarter, MPEG-4 in Matroska, HEVC.
ff -f lavfi -i "$picture" -f lavfi -i "$sound" -t 0.5 -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
    -c:a aac -b:a 32k "$seeds/movie/tiny.mp4"
ff -f lavfi -i "$picture" -t 0.3 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -movflags +faststart \
    "$seeds/movie/faststart.mp4"
ff -f lavfi -i "$picture" -t 0.3 -c:v libx264 -preset ultrafast -metadata:s:v rotate=90 "$seeds/movie/turned.mov"
ff -f lavfi -i "$picture" -f lavfi -i "$sound" -t 0.3 -c:v mpeg4 -c:a libopus -b:a 24k "$seeds/movie/tiny.mkv" ||
    ff -f lavfi -i "$picture" -t 0.3 -c:v mpeg4 "$seeds/movie/tiny.mkv"
ff -f lavfi -i "$picture" -t 0.3 -c:v libx265 -preset ultrafast -x265-params log-level=none "$seeds/movie/hevc.mp4"

# Songs: MP3, AAC in M4A, WAV, and a movie's sound.
ff -f lavfi -i "$sound" -t 0.5 -ac 2 -c:a libmp3lame -b:a 32k "$seeds/song/tone.mp3"
ff -f lavfi -i "$sound" -t 0.5 -c:a aac -b:a 32k "$seeds/song/tone.m4a"
ff -f lavfi -i "sine=frequency=220:sample_rate=22050" -t 0.2 -c:a pcm_s16le "$seeds/song/tone.wav"
cp "$seeds/movie/tiny.mp4" "$seeds/song/with-pictures.mp4"

for target in photo gif lookup movie song project; do
    echo "seeds for $target: $(ls "$seeds/$target" | wc -l) files, $(du -sh "$seeds/$target" | cut -f1)"
done
# Only a full set counts: a run stopped half-way makes them again.
touch "$seeds/.complete"
