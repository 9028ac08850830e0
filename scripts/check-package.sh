#!/usr/bin/env bash
# Checks the built Debian packages of Quendrix: lintian finds no error, each package holds every
# file a user needs, every program is built with Debian's hardening (hardening-check), quendrix-cli
# needs no Qt GUI library, and the programs of the unpacked packages run and convert the example.
#
#   scripts/check-package.sh quendrix-cli_VERSION_ARCH.deb [quendrix_VERSION_ARCH.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: scripts/check-package.sh PACKAGE.deb..." >&2; exit 2; }

# The files each package must hold.
declare -A expected=(
    [quendrix-cli]="usr/bin/quendrix-cli usr/share/man/man1/quendrix-cli.1.gz
        usr/share/bash-completion/completions/quendrix-cli
        usr/share/doc/quendrix-cli/copyright usr/share/doc/quendrix-cli/changelog.gz
        usr/share/doc/quendrix-cli/quendrix-cli-report.schema.json"
    [quendrix]="usr/bin/quendrix usr/share/man/man1/quendrix.1.gz
        usr/share/applications/quendrix.desktop usr/share/mime/packages/quendrix.xml
        usr/share/icons/hicolor/scalable/apps/quendrix.svg
        usr/share/metainfo/org.example.quendrix.metainfo.xml
        usr/share/doc/quendrix/copyright usr/share/doc/quendrix/changelog.gz
        usr/share/quendrix/pictures/FormatTAB.svg"
)
# Libraries of Qt's graphical side, which quendrix-cli must not need, however indirectly.
gui_libraries='^(libqt6gui6|libqt6widgets6|libqt6svg6|libx11-6|libwayland-client0|libgl1|libegl1)$'

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
declare -A found=()
for deb in "$@"; do
    deb=$(realpath "$deb")
    package=$(dpkg-deb -f "$deb" Package)
    [ -n "${expected[$package]:-}" ] || { echo "not a package of Quendrix: $deb" >&2; exit 1; }
    found[$package]=$deb

    echo "== lintian $package"
    # Errors fail the check; warnings, notes and pedantic remarks are printed.
    lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "$deb"

    echo "== dpkg-deb --info $package"
    dpkg-deb --info "$deb"
    echo "== dpkg-deb --contents $package"
    contents=$(dpkg-deb --contents "$deb")
    echo "$contents"
    missing=0
    for path in ${expected[$package]}; do
        if ! grep -q " \./$path\$" <<<"$contents"; then
            echo "missing from $package: /$path" >&2
            missing=1
        fi
    done
    [ "$missing" -eq 0 ]
    dpkg-deb -x "$deb" "$root"

    echo "== hardening-check $package"
    # PIE, stack protector, _FORTIFY_SOURCE, RELRO and bind now. Control-flow protection is checked
    # apart: the linker marks a program as protected only when every object in it is, and Debian
    # 12's C start files (Scrt1.o, crti.o of glibc 2.36) are not, so no program built on Debian 12
    # carries the mark. The instructions it asks for (endbr64 where calls may land) are counted.
    for program in $(dpkg-deb --contents "$deb" | grep -o '\./usr/bin/[^ /]\+$'); do
        hardening-check --nocfprotection "$root/${program#./}"
        if [ "$(dpkg --print-architecture)" = amd64 ]; then
            landings=$(objdump -d --no-show-raw-insn "$root/${program#./}" | grep -c 'endbr64')
            echo " Control-flow protection instructions (endbr64): $landings"
            [ "$landings" -gt 100 ]
        fi
    done
done
[ -n "${found[quendrix-cli]:-}" ] || { echo "quendrix-cli_*.deb is needed" >&2; exit 1; }

echo "== what quendrix-cli needs, followed down"
# Every package its dependencies bring in, as apt resolves them from this system's package lists.
depends=$(dpkg-deb -f "${found[quendrix-cli]}" Depends)
names=$(sed -E 's/\([^)]*\)//g; s/[,|]/\n/g' <<<"$depends" | tr -d ' ' | grep -v '^$')
# shellcheck disable=SC2086
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $names | grep -E '^[a-z0-9]' | sort -u)
echo "$(wc -l <<<"$closure") packages: $(tr '\n' ' ' <<<"$closure")"
grep -q '^libqt6core6' <<<"$closure" || { echo "the dependencies of quendrix-cli were not resolved" >&2; exit 1; }
if grep -E "$gui_libraries" <<<"$closure"; then
    echo "quendrix-cli needs Qt's graphical libraries (listed above)" >&2
    exit 1
fi

echo "== the unpacked programs"
"$root/usr/bin/quendrix-cli" --version
mkdir "$root/out"
"$root/usr/bin/quendrix-cli" export examples/summer-trip.dspDisc --all --export-folder "$root/out"
written=$(find "$root/out" -name '*.stl' | wc -l)
echo "$written STL files written"
[ "$written" -gt 0 ]
echo "== manual pages and bash completion"
pages=(quendrix-cli)
[ -n "${found[quendrix]:-}" ] && pages+=(quendrix)
for page in "${pages[@]}"; do
    MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null | tee "$root/man.err"
    [ ! -s "$root/man.err" ]
done
bash --norc --noprofile -c "source /usr/share/bash-completion/bash_completion &&
    source '$root/usr/share/bash-completion/completions/quendrix-cli' && complete -p quendrix-cli"

if [ -n "${found[quendrix]:-}" ]; then
    "$root/usr/bin/quendrix" --version
    grep -q 'quendrix-cli (= ' <<<"$(dpkg-deb -f "${found[quendrix]}" Depends)" ||
        { echo "quendrix does not depend on its own version of quendrix-cli" >&2; exit 1; }
    echo "== appstreamcli validate --no-net"
    # --no-net: the check runs without a network, so the screenshot and home page addresses are
    # not fetched.
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.quendrix.metainfo.xml"
    echo "== desktop-file-validate"
    desktop-file-validate "$root/usr/share/applications/quendrix.desktop"
fi
echo "Packages checked: $*"
