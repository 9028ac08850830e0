#!/usr/bin/env bash
# Renders the screenshots in this folder again, in English and German, on a virtual display, and
# the same set at two device pixels per pixel (as on a Retina display) into x2/.
# Needs a build with tests (the quendrix-screenshots tool) and the packages xvfb and xauth.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/test}"
tool="$build/tests/desktop/quendrix-screenshots"
for language in en de; do
    case $language in
        en) locale=en_US.UTF-8 ;;
        de) locale=de_DE.UTF-8 ;;
    esac
    LANG=$locale LANGUAGE=$language xvfb-run -a -s "-screen 0 1280x800x24" "$tool" "$here" $language
    LANG=$locale LANGUAGE=$language QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2560x1600x24" \
        "$tool" "$here/x2" $language
done
