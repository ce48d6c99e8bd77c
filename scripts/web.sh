#!/usr/bin/env bash
# Builds the web edition (if needed) into build-web/ and serves its site on
# http://127.0.0.1:8000/ until interrupted. PORT chooses another port.
# Needs Debian's emscripten and npm, and Python 3 for the server.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v emcmake >/dev/null || missing+=(emscripten)
command -v npm >/dev/null || missing+=(npm)
if ((${#missing[@]})); then
    echo "The web edition needs these Debian packages: ${missing[*]} (apt-get install ${missing[*]})" >&2
    exit 1
fi
emcmake cmake -S . -B build-web
cmake --build build-web --parallel "$(nproc 2>/dev/null || echo 2)"
port=${PORT:-8000}
echo "Open http://127.0.0.1:$port/ (the site is in build-web/site; index.html also opens from disk)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
