# source: libsdl2-mixer
# needs: sdl2
# The game plays WAV effects and Ogg Vorbis music (its MIDI tunes are rendered to Ogg at build time),
# so only those decoders: Vorbis through the bundled stb_vorbis, no outside libraries. Its CMake
# writes SDL2_mixer.pc only for a shared library: the game finds it with pkg-config, so it is
# written here.
build_sdl2_mixer() {
  cmake_build "$src" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  write_pc SDL2_mixer 2.6.2 "-lSDL2_mixer" "sdl2 >= 2.0.9" '-I${includedir}/SDL2'
}
