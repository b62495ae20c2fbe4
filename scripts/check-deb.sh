#!/usr/bin/env bash
# Installs the Debian package on a clean Debian 12 and uses it there: a minimal
# bookworm root made by debootstrap, the package installed with apt (which
# fetches its declared dependencies and nothing else), then a decorated movie
# rendered with the installed wishreel-cli and the installed application
# started offscreen. Needs root and the Debian archive; not part of ./test.sh.
# Usage: scripts/check-deb.sh PACKAGE.deb [ROOT]   (ROOT default: a new temporary folder)
set -euo pipefail
deb=$(realpath "${1:?usage: scripts/check-deb.sh PACKAGE.deb [ROOT]}")
root=${2:-$(mktemp -d /tmp/wishreel-deb12.XXXXXX)}
mirror=http://deb.debian.org/debian

command -v debootstrap >/dev/null || apt-get install -y debootstrap
if [[ ! -f $root/etc/debian_version ]]; then
    debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mounted=()
release() { for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}"; done; }
trap release EXIT
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
cp "$deb" "$root/tmp/wishreel.deb"

chroot "$root" /bin/bash -euo pipefail -c '
export DEBIAN_FRONTEND=noninteractive HOME=/tmp/home QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
apt-get update -q
apt-get install -y -q --no-install-recommends /tmp/wishreel.deb
echo "Debian $(cat /etc/debian_version), $(wishreel-cli --version)"
photos=(/usr/share/wishreel/sample1.jpg /usr/share/wishreel/sample2.jpg /usr/share/wishreel/sample3.jpg)
rm -f /tmp/check.mp4
wishreel-cli render "${photos[@]}" -o /tmp/check.mp4 --transition Heart --frame 3 \
    --sticker Bday1@540,700 --text "Happy day" --json > /tmp/check.json
grep -q "\"height\": *1080" /tmp/check.json
echo "rendered: $(stat -c %s /tmp/check.mp4) bytes"
timeout 10 wishreel > /tmp/app.log 2>&1 && status=0 || status=$?
if [[ $status != 124 ]]; then cat /tmp/app.log; echo "the application ended early ($status)"; exit 1; fi
echo "the application ran for 10 s"
'
echo "installed and used on a clean Debian 12 in $root"
