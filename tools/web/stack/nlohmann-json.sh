# source: nlohmann-json3
build_nlohmann_json() {
  cmake_build "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON -DJSON_MultipleHeaders=ON
}
