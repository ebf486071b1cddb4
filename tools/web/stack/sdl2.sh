# source: libsdl2
# Threads are off by default in SDL's Emscripten build: the game's audio and worker threads need them.
build_sdl2() {
  cmake_build "$src" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON \
    -DSDL_ATOMIC=ON
}
