#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from there with the build's folders out of sight: the command line renders a
# movie with the bundle's song and glitter, and the window starts and finds its
# resources. Checks the installed layout, the icons, and the desktop entry and
# metainfo with their validators when those are installed, and the manual page
# with man when it is there.
# Usage: install-test.sh BUILD_DIR BUILD_TIME_RESOURCES_DIR
set -euo pipefail
build=$(realpath "$1")
build_resources=$(realpath "$2")
app_id=org.wishreel.Wishreel

work=$(mktemp -d)
app_pid=
cleanup() {
    if [[ -n $app_pid ]]; then kill "$app_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
prefix=$work/prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

cmake --install "$build" --prefix "$prefix" >/dev/null

# The layout the programs, the desktop and the package rely on.
for file in bin/wishreel bin/wishreel-cli share/wishreel/sample1.jpg share/wishreel/fonts \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml share/man/man1/wishreel-cli.1; do
    [[ -e $prefix/$file ]] || fail "$file is not installed"
done
[[ -z $(find "$prefix/share/wishreel" -name '.*') ]] || fail "the generators' stamps are installed"
for size in 48 64 128 256 512; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
    dims=$(ffprobe -v error -show_entries stream=width,height -of csv=p=0 "$icon" 2>/dev/null || true)
    [[ $dims == "$size,$size" ]] || fail "icon $icon is '$dims', not $size x $size"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "the desktop entry is not valid"
else
    echo "note: desktop-file-validate is not installed; the desktop entry is not validated"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
        fail "the metainfo is not valid"
else
    echo "note: appstreamcli is not installed; the metainfo is not validated"
fi
if command -v man >/dev/null; then
    manual=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/wishreel-cli.1" 2>"$work/man.log") ||
        fail "man cannot show the manual page"
    [[ -s $work/man.log ]] && fail "the manual page has faults: $(cat "$work/man.log")"
    grep -q "EXIT STATUS" <<<"$manual" || fail "the manual page tells no exit status"
else
    echo "note: man is not installed; the manual page is not checked"
fi

# The installed programs run with the build folder and the build-time bundle
# hidden behind empty folders in a mount namespace of their own, so only the
# installed bundle can serve them.
mkdir -p "$work/empty" "$work/home"
hidden() {
    unshare --map-root-user --mount --propagation private bash -c '
        empty=$1 build=$2 resources=$3; shift 3
        mount --bind "$empty" "$resources" && mount --bind "$empty" "$build" && exec "$@"' \
        hide "$work/empty" "$build" "$build_resources" "$@"
}
if hidden true 2>/dev/null; then
    run=hidden
else
    echo "note: no mount namespace here; the build's folders stay visible"
    run=
fi
unset WISHREEL_RESOURCES
export QT_QPA_PLATFORM=offscreen WISHREEL_HEADLESS=1 HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config

[[ $($run "$prefix/bin/wishreel-cli" --version) =~ ^wishreel-cli\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
    fail "wishreel-cli --version does not give the version"
[[ $($run "$prefix/bin/wishreel" --version) =~ ^wishreel\ [0-9]+\.[0-9]+\.[0-9]+$ ]] ||
    fail "wishreel --version does not give the version"
help=$($run "$prefix/bin/wishreel-cli" --help)
for word in probe export frame render music trim filter "Exit codes"; do
    grep -q "$word" <<<"$help" || fail "wishreel-cli --help does not mention $word"
done

movie=$work/movie.mp4
if $run "$prefix/bin/wishreel-cli" render --glitter 1 -o "$movie" \
    "$prefix/share/wishreel/sample1.jpg" "$prefix/share/wishreel/sample2.jpg" >"$work/render.log" 2>&1; then
    streams=$(ffprobe -v error -show_entries stream=codec_type,width,height -of csv=p=0 "$movie")
    grep -qx "video,1080,1080" <<<"$streams" || fail "the movie has no 1080 x 1080 picture: $streams"
    grep -qx "audio" <<<"$streams" || fail "the movie has no sound: $streams"
else
    fail "the installed wishreel-cli could not render: $(cat "$work/render.log")"
fi

# The window: started, it asks for tracking once active (a line on its log);
# by then the home screen has read its pictures from the bundle.
log=$work/app.log
$run "$prefix/bin/wishreel" >"$log" 2>&1 &
app_pid=$!
for _ in $(seq 600); do
    grep -qE "Restricted|Authorized|Denied|Not Determined" "$log" && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    grep -qE "Restricted|Authorized|Denied|Not Determined" "$log" || fail "the app did not become active in 60 s"
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
else
    fail "the installed app ended on its own: $(cat "$log")"
fi
app_pid=
grep -qi "missing" "$log" && fail "the installed app misses resources: $(cat "$log")"

((failures == 0)) || exit 1
echo "install test passed"
