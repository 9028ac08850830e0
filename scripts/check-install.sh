#!/usr/bin/env bash
# Installs the Debian packages of Quendrix on a fresh Debian system and uses them from there: a
# minimal Debian 12 (bookworm) root made by debootstrap, into which `apt install` brings first
# quendrix-cli alone (which must not bring any of Qt's graphical libraries) and then quendrix,
# with their dependencies from the Debian archive. The installed quendrix-cli lists and exports
# the example description, the manual pages are found by man, and bash completes the command
# line from the installed completion, with the tracks of the example.
#
#   scripts/check-install.sh [--mirror URL] [--keep] [PACKAGE.deb...]
#
#   PACKAGE.deb   the packages to install (default: build/package/quendrix-cli_*.deb and
#                 quendrix_*.deb, written by scripts/package.sh)
#   --mirror URL  the Debian archive to install from (default: http://deb.debian.org/debian)
#   --keep        keeps the installed root (its folder is printed) instead of removing it
#
# Needs root (debootstrap, chroot, mount), debootstrap, a network connection to the archive and
# about 700 MB of disk space; it takes a few minutes, most of it downloading. CI does not run
# it: scripts/check-package.sh checks the unpacked package without a network.
set -euo pipefail
cd "$(dirname "$0")/.."

mirror=http://deb.debian.org/debian
keep=0
debs=()
while [ $# -gt 0 ]; do
    case $1 in
        --mirror) mirror=${2:?--mirror needs an address}; shift ;;
        --keep) keep=1 ;;
        -*) echo "usage: scripts/check-install.sh [--mirror URL] [--keep] [PACKAGE.deb...]" >&2; exit 2 ;;
        *) debs+=("$1") ;;
    esac
    shift
done
if [ ${#debs[@]} -eq 0 ]; then
    for found in build/package/quendrix-cli_*.deb build/package/quendrix_*.deb; do
        [ -e "$found" ] && debs+=("$found")
    done
fi
cli=""
desktop=""
for deb in "${debs[@]}"; do
    case $(dpkg-deb -f "$deb" Package) in
        quendrix-cli) cli=$(realpath "$deb") ;;
        quendrix) desktop=$(realpath "$deb") ;;
    esac
done
[ -n "$cli" ] && [ -n "$desktop" ] ||
    { echo "Both packages are needed (quendrix-cli and quendrix): run scripts/package.sh first." >&2; exit 2; }
if [ "$(id -u)" -ne 0 ]; then
    echo "scripts/check-install.sh needs root (debootstrap, chroot, mount)." >&2
    exit 2
fi
command -v debootstrap >/dev/null || { echo "debootstrap is missing: apt-get install debootstrap" >&2; exit 2; }

root=$(mktemp -d /var/tmp/quendrix-install.XXXXXX)
# The root folder of the new system: open to its users (apt's and man's own among them).
chmod 755 "$root"
cleanup()
{
    mountpoint -q "$root/dev/pts" && umount "$root/dev/pts"
    mountpoint -q "$root/proc" && umount "$root/proc"
    if [ "$keep" -eq 1 ]; then
        echo "The installed root is kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
}
trap cleanup EXIT

# Runs a shell command line inside the fresh system, in /root, showing it first.
in_root()
{
    echo "# $1"
    chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive /bin/bash -c "cd /root && $1"
}

echo "== debootstrap --variant=minbase bookworm $root $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { cat "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
rm -f "$root.debootstrap.log"
mount -t proc proc "$root/proc"
mount --bind /dev/pts "$root/dev/pts"
cp "$cli" "$desktop" examples/summer-trip.dspDisc "$root/root/"

echo "== apt install ./$(basename "$cli")"
in_root "apt-get update -qq"
in_root "apt-get install -y -q ./$(basename "$cli")" >"$root/root/install.log" 2>&1 ||
    { cat "$root/root/install.log" >&2; exit 1; }
grep -E '^(Setting up quendrix|[0-9]+ upgraded)' "$root/root/install.log"
# A server that wants the command-line tool gets Qt Core, not the graphical stack.
in_root "! dpkg-query -W -f='\${db:Status-Abbrev}\${Package}\n' 'libqt6gui*' 'libqt6widgets*' 'libx11-*' 'libgl1*' \
    2>/dev/null | grep '^ii'"
in_root "du -sh /usr/lib /usr/share | tr '\\n' ' '; echo"
in_root "quendrix-cli --version"
in_root "quendrix-cli list summer-trip.dspDisc"

echo "== apt install ./$(basename "$desktop")"
in_root "apt-get install -y -q ./$(basename "$desktop")" >"$root/root/install.log" 2>&1 ||
    { cat "$root/root/install.log" >&2; exit 1; }
grep -E '^(Setting up quendrix|Processing triggers|[0-9]+ upgraded)' "$root/root/install.log"
in_root "dpkg-query -W -f='\${Package} \${Version} \${Status}\n' quendrix-cli quendrix"

echo "== the installed programs"
in_root "command -v quendrix-cli quendrix"
in_root "quendrix --version"
in_root "mkdir out && quendrix-cli export summer-trip.dspDisc --all --export-folder out"
written=$(find "$root/root/out" -name '*.stl' | wc -l)
echo "$written STL files written"
[ "$written" -gt 0 ]
# The script comes with a carriage return at the end of every line.
in_root "quendrix-cli convert summer-trip.dspDisc --track 'Main Feature' --stream '1 (English)' |
    tr '\\r' '\\n' | head -n 4"
echo "== what the triggers brought up to date"
in_root "ls /usr/share/mime/application/x-dvdstudiopro-disc.xml /usr/share/mime/application/x-dvdstudiopro-track.xml"
in_root "grep -c quendrix /usr/share/icons/hicolor/icon-theme.cache"

echo "== manual pages (man-db) and completion (bash-completion)"
in_root "apt-get install -y -q man-db bash-completion" >"$root/root/tools.log" 2>&1 ||
    { cat "$root/root/tools.log" >&2; exit 1; }
in_root "man -w quendrix-cli quendrix"
in_root "whatis quendrix-cli quendrix"
in_root "MANWIDTH=80 man quendrix-cli 2>&1 >/dev/null | tee man.err; test ! -s man.err"
# bash-completion loads a command's completion the first time Tab is pressed after it; the
# loader is called here the same way.
in_root "bash -c 'source /usr/share/bash-completion/bash_completion &&
    __load_completion quendrix-cli && complete -p quendrix-cli'"
# What Tab offers after --track: the tracks of the example, read by the installed program. The
# completion function's own status is not a verdict: outside a real Tab press its last step
# (compopt) fails.
in_root "bash -c 'source /usr/share/bash-completion/bash_completion &&
    __load_completion quendrix-cli &&
    COMP_WORDS=(quendrix-cli export summer-trip.dspDisc --track \"\") && COMP_CWORD=4 &&
    COMP_LINE=\"\${COMP_WORDS[*]}\" && COMP_POINT=\${#COMP_LINE} &&
    { _quendrix_cli quendrix-cli \"\" --track; printf \"%s\n\" \"\${COMPREPLY[@]}\"; }'" |
    tee "$root/root/tracks.txt"
grep -qx 'Main Feature' "$root/root/tracks.txt"

echo "== apt purge quendrix quendrix-cli"
in_root "apt-get purge -y -q quendrix quendrix-cli" | grep -E '^(Removing|Purging)'
in_root "test ! -e /usr/bin/quendrix-cli && test ! -e /usr/share/man/man1/quendrix-cli.1.gz"
echo "Packages installed, used and removed on a fresh Debian system: $(basename "$cli") $(basename "$desktop")"
