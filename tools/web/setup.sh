#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the browser build needs on a fresh Debian 12 machine (root or sudo; safe to run again).
#
# The toolchain is Debian 13's emscripten 3.1.69 rather than Debian 12's 3.1.6: its clang 19 and
# libc++ 19 have <coroutine>, std::bit_cast, floating-point to_chars and std::jthread (the last behind
# -fexperimental-library), which the game's C++20 needs. The package is architecture-independent and
# its dependencies (clang-19, lld-19, llvm-19, node-acorn) are Debian 12's own, so it installs beside
# g++ 12 without touching the native build. Debian 13's binaryen needs a newer libc, so Debian 12's
# binaryen (108) is used. emcc warns about the version (-Wno-version-check), and two of its uses need
# care: link with -sWASM_BIGINT=1 (otherwise binaryen's finalize step loses every EM_JS function) and
# at -O2 or below (at -O3/-Os/-Oz emcc passes wasm-opt --no-stack-ir, which 108 does not know).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
apt_lock=(-o DPkg::Lock::Timeout=900)

want_emscripten="3.1.69+dfsg-3"
have="$(dpkg-query -W -f='${Version}' emscripten 2>/dev/null || true)"

missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done < "$here/debian-packages.txt"
# node and npm (emcc's optimizer, the browser tests): Debian's packages only where none is there
# already, as a machine may have another build of Node.js that brings its own npm.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)

if [ "${#missing[@]}" -gt 0 ] || [ "$have" != "$want_emscripten" ]; then
  $sudo apt-get "${apt_lock[@]}" update
fi
if [ "${#missing[@]}" -gt 0 ]; then
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get "${apt_lock[@]}" install -y --no-install-recommends "${missing[@]}"
fi

if [ "$have" != "$want_emscripten" ]; then
  # Private apt state for Debian 13: only this one package is fetched from it.
  dir="$(mktemp -d)"; trap 'rm -rf "$dir"' EXIT
  mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache/archives/partial"
  cp "$here/trixie.sources" "$dir/parts/"
  opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/parts"
        -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache")
  apt-get "${opts[@]}" update
  (cd "$dir" && apt-get "${opts[@]}" download "emscripten=$want_emscripten")
  chmod 644 "$dir"/*.deb; chmod 755 "$dir"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get "${apt_lock[@]}" install -y --no-install-recommends \
    "$dir"/emscripten_*_all.deb
fi

# emcc's JavaScript optimizer is an ES module importing 'acorn'; ES modules ignore NODE_PATH and look
# for node_modules beside the importing file, and Debian keeps node modules in /usr/share/nodejs.
if [ "$(readlink /usr/share/emscripten/node_modules 2>/dev/null)" != /usr/share/nodejs ]; then
  $sudo ln -sfn /usr/share/nodejs /usr/share/emscripten/node_modules
fi

em++ --version 2>/dev/null | head -1
