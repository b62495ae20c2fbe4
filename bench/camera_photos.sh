# Source it for cameraPhotos FOLDER, which writes the 15 photos the render benchmarks use.
cameraPhotos() { # folder → 15 camera-like JPEGs from 1.4 to 24 megapixels, one path a line
    # Landscape and portrait, each with its own colours and a grain of noise so that they
    # compress like photos.
    local sizes=(1440x960 4000x3000 6000x4000 3000x4000 4032x3024 2048x1536 6000x4000 4000x6000
        5184x3456 3264x2448 6000x4000 4608x3456 2592x1944 6000x4000 4000x3000)
    for i in "${!sizes[@]}"; do
        ffmpeg -v error -f lavfi -i "testsrc2=size=${sizes[$i]}:rate=1,hue=h=$((i * 24)),noise=alls=10:allf=u" \
            -frames:v 1 -q:v 2 "$1/photo$i.jpg"
        echo "$1/photo$i.jpg"
    done
}
