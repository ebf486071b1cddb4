# Shared by tools/web/stack.sh and the per-library recipes beside this file (sourced, not run).
#
# A recipe is a file <lib>.sh defining build_<lib>() (dashes become underscores). It runs in a fresh
# build folder ($work) with $src the unpacked Debian source (Debian's patches applied) and installs
# static wasm32 libraries into $prefix. Everything is built with -pthread: GLib forces it on its own
# objects, and wasm cannot link objects with and without shared memory together.

jobs="${POMWICK_WEB_JOBS:-8}"
# -O2, not -O3 or -Os: a program linked at those levels makes emcc 3.1.69 pass binaryen a flag
# (--no-stack-ir) that Debian 12's binaryen 108 does not know; the stack's own test programs and
# tools are linked with these flags.
stack_cflags="-O2 -pthread"
# WASM_BIGINT: without it emcc runs binaryen's wasm-emscripten-finalize, and Debian 12's binaryen
# (108) then drops the exports that emcc 3.1.69 finds EM_JS functions by ("undefined symbol" for
# every EM_JS function). Only programs linked while building the stack (its tools) are affected;
# the game links with it too.
stack_ldflags="-pthread -sWASM_BIGINT=1"

# The private apt state for source downloads: the system's sources and lists are not touched.
apt_opts() {
  local dir="$cache/apt"
  printf '%s\n' -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$dir/parts" \
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache"
}

apt_prepare() {
  local dir="$cache/apt"
  mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache/archives/partial"
  if ! cmp -s "$web_dir/debian-sources.sources" "$dir/parts/debian-sources.sources" \
     || [ -z "$(ls "$dir/lists" | grep -v partial)" ]; then
    cp "$web_dir/debian-sources.sources" "$dir/parts/"
    mapfile -t opts < <(apt_opts)
    apt-get "${opts[@]}" -q update >/dev/null
  fi
}

# pinned_version PKG: the version versions.txt pins.
pinned_version() {
  awk -v p="$1" '$1 == p { print $2 }' "$stack_dir/versions.txt"
}

# fetch_source PKG: downloads the pinned source package into $cache/sources (once).
fetch_source() {
  local pkg="$1" version; version="$(pinned_version "$pkg")"
  local plain="${version#*:}" upstream
  upstream="${plain%-*}"
  local dsc="$cache/sources/${pkg}_${plain}.dsc"
  mkdir -p "$cache/sources"
  if [ -f "$dsc" ] && ls "$cache/sources/${pkg}_${upstream}".orig.tar.* >/dev/null 2>&1; then
    return 0
  fi
  apt_prepare
  mapfile -t opts < <(apt_opts)
  # A mirror may lack a file of an old source package (seen: pixman's Debian diff); the upstream
  # tarball is then enough, and unpack_source falls back to it.
  (cd "$cache/sources" && apt-get "${opts[@]}" -q source --download-only "$pkg=$version" >/dev/null 2>&1) || true
  ls "$cache/sources/${pkg}_${upstream}".orig.tar.* >/dev/null 2>&1 || {
    echo "stack: could not download the source of $pkg $version" >&2; return 1; }
}

# unpack_source PKG DEST: the source with Debian's patches applied, or the upstream tarball alone
# when the Debian part could not be downloaded.
unpack_source() {
  local pkg="$1" dest="$2" version; version="$(pinned_version "$pkg")"
  local plain="${version#*:}" upstream
  upstream="${plain%-*}"
  rm -rf "$dest"
  if dpkg-source --no-check -x "$cache/sources/${pkg}_${plain}.dsc" "$dest" >/dev/null 2>&1; then
    return 0
  fi
  rm -rf "$dest"; mkdir -p "$dest"
  local orig; orig="$(ls "$cache/sources/${pkg}_${upstream}".orig.tar.* | grep -v '\.asc$' | head -1)"
  tar -xf "$orig" -C "$dest" --strip-components=1
  echo "stack: $pkg: Debian's patches not available, built from the upstream tarball" >&2
}

# The meson cross file for the stack (written once per prefix).
write_meson_cross() {
  local file="$1"
  cat > "$file" <<EOF
[binaries]
c = 'emcc'
cpp = 'em++'
ar = 'emar'
ranlib = 'emranlib'
strip = 'emstrip'
pkgconfig = 'pkg-config'

[built-in options]
c_args = ['-O2', '-pthread', '-I$prefix/include']
cpp_args = ['-O2', '-pthread', '-I$prefix/include']
c_link_args = ['-pthread', '-sWASM_BIGINT=1', '-L$prefix/lib']
cpp_link_args = ['-pthread', '-sWASM_BIGINT=1', '-L$prefix/lib']

[properties]
needs_exe_wrapper = true
pkg_config_libdir = '$prefix/lib/pkgconfig'

[host_machine]
system = 'emscripten'
cpu_family = 'wasm32'
cpu = 'wasm32'
endian = 'little'
EOF
}

# meson_build SRC [OPTIONS...]: configure, build and install a meson project, static only.
meson_build() {
  local s="$1"; shift
  meson setup "$work/build" "$s" --cross-file "$prefix/share/pomwick-web/meson-cross.ini" \
    --prefix "$prefix" --libdir lib --buildtype release -Doptimization=2 --default-library static \
    --wrap-mode nodownload "$@" >"$work/configure.log" 2>&1 \
    || { tail -40 "$work/configure.log" >&2; return 1; }
  ninja -C "$work/build" -j "$jobs" install >"$work/build.log" 2>&1 \
    || { grep -B2 -A12 -m3 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; return 1; }
}

# cmake_build SRC [OPTIONS...]: configure, build and install a CMake project with emcmake.
cmake_build() {
  local s="$1"; shift
  emcmake cmake -S "$s" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="$stack_cflags" -DCMAKE_CXX_FLAGS="$stack_cflags" \
    -DCMAKE_C_FLAGS_RELEASE=-DNDEBUG -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DCMAKE_EXE_LINKER_FLAGS="$stack_ldflags" "$@" >"$work/configure.log" 2>&1 \
    || { tail -40 "$work/configure.log" >&2; return 1; }
  cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 \
    || { grep -B2 -A12 -m3 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; return 1; }
  cmake --install "$work/build" >>"$work/build.log" 2>&1
}

# configure_build SRC [OPTIONS...]: an autotools project through emconfigure.
configure_build() {
  local s="$1"; shift
  (cd "$work" && CFLAGS="$stack_cflags -I$prefix/include" LDFLAGS="$stack_ldflags -L$prefix/lib" \
     emconfigure "$s/configure" --host=wasm32-unknown-emscripten --prefix="$prefix" \
     --enable-static --disable-shared "$@") >"$work/configure.log" 2>&1 \
    || { tail -40 "$work/configure.log" >&2; tail -60 "$work/config.log" >&2 2>/dev/null; return 1; }
  emmake make -C "$work" -j "$jobs" >"$work/build.log" 2>&1 \
    || { grep -B2 -A12 -m3 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; return 1; }
  emmake make -C "$work" install >>"$work/build.log" 2>&1
}

# cc_archive LIB OUT.a FILES...: compiles C files straight into a static library, for projects whose
# own build system is in the way (a few files, host-only tools, shared-only makefiles).
cc_archive() {
  local out="$1"; shift
  local objs=() f o
  mkdir -p "$work/obj"
  for f in "$@"; do
    o="$work/obj/$(basename "${f%.*}").o"
    emcc $stack_cflags -I"$prefix/include" ${cc_archive_flags:-} -c "$f" -o "$o" || return 1
    objs+=("$o")
  done
  rm -f "$out"; emar rcs "$out" "${objs[@]}"
}

# write_pc NAME VERSION LIBS [REQUIRES] [CFLAGS]: a pkg-config file for a library built by hand.
write_pc() {
  mkdir -p "$prefix/lib/pkgconfig"
  cat > "$prefix/lib/pkgconfig/$1.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 (static, wasm32, pthread)
Version: $2
Requires: ${4:-}
Libs: -L\${libdir} $3
Cflags: -I\${includedir} ${5:-}
EOF
}

# fresh_config_sub SRC: autotools projects released before wasm32-unknown-emscripten was a known
# host carry a config.sub that rejects it; Debian's newer one (autotools-dev) knows it.
fresh_config_sub() {
  local f
  while IFS= read -r f; do cp /usr/share/misc/config.sub "$f"; done < <(find "$1" -name config.sub)
  while IFS= read -r f; do cp /usr/share/misc/config.guess "$f"; done < <(find "$1" -name config.guess)
}
