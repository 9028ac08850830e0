#!/usr/bin/env bash
# Renders the screenshots in this folder again, in English and German, on a virtual display.
# Needs a build with tests (the quendrix-screenshots tool) and the packages xvfb and xauth.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build/test}"
tool="$build/tests/desktop/quendrix-screenshots"
LANG=en_US.UTF-8 LANGUAGE=en xvfb-run -a -s "-screen 0 1280x800x24" "$tool" "$here" en
LANG=de_DE.UTF-8 LANGUAGE=de xvfb-run -a -s "-screen 0 1280x800x24" "$tool" "$here" de
