# source: expat
# Debian's security patches test `#if XML_DTD == 1`, as its autotools build defines XML_DTD as 1;
# expat's CMake template defines it empty, so the template is made to say 1 as well.
build_expat() {
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/; s/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/; s/^#cmakedefine XML_GE$/#cmakedefine XML_GE 1/' \
    "$src/expat/expat_config.h.cmake"
  cmake_build "$src/expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF
}
