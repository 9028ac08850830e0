#!/usr/bin/env bash
# Checks a built Debian package of Quendrix: lintian finds no error, the package holds every
# file a user needs, and the programs of the unpacked package run and convert the example.
#
#   scripts/check-package.sh quendrix_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:?usage: scripts/check-package.sh PACKAGE.deb}")

echo "== lintian"
# Errors fail the check; warnings, notes and pedantic remarks are printed.
lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "$deb"

echo "== dpkg-deb --info"
dpkg-deb --info "$deb"
echo "== dpkg-deb --contents"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
missing=0
for path in \
    usr/bin/quendrix usr/bin/quendrix-cli \
    usr/share/applications/quendrix.desktop \
    usr/share/mime/packages/quendrix.xml \
    usr/share/icons/hicolor/scalable/apps/quendrix.svg \
    usr/share/metainfo/org.example.quendrix.metainfo.xml \
    usr/share/man/man1/quendrix.1.gz usr/share/man/man1/quendrix-cli.1.gz \
    usr/share/bash-completion/completions/quendrix-cli \
    usr/share/doc/quendrix/copyright usr/share/doc/quendrix/changelog.gz \
    usr/share/quendrix/pictures/FormatTAB.svg; do
    if ! grep -q " \./$path\$" <<<"$contents"; then
        echo "missing from the package: /$path" >&2
        missing=1
    fi
done
[ "$missing" -eq 0 ]

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
echo "== the unpacked programs"
"$root/usr/bin/quendrix-cli" --version
"$root/usr/bin/quendrix" --version
mkdir "$root/out"
"$root/usr/bin/quendrix-cli" export examples/summer-trip.dspDisc --all --export-folder "$root/out"
written=$(find "$root/out" -name '*.stl' | wc -l)
echo "$written STL files written"
[ "$written" -gt 0 ]

echo "== appstreamcli validate --no-net"
# --no-net: the check runs without a network, so the screenshot and home page addresses are
# not fetched.
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.quendrix.metainfo.xml"
echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/quendrix.desktop"
echo "== manual pages"
for page in quendrix quendrix-cli; do
    MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null | tee "$root/man.err"
    [ ! -s "$root/man.err" ]
done
echo "== bash completion"
bash --norc --noprofile -c "source /usr/share/bash-completion/bash_completion &&
    source '$root/usr/share/bash-completion/completions/quendrix-cli' && complete -p quendrix-cli"
echo "Package checked: $deb"
