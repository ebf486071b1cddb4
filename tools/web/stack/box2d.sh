# source: box2d
# 2.4.1, as Debian 12's libbox2d-dev: the game uses its b2World API (not 3.x's).
build_box2d() {
  cmake_build "$src" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}
