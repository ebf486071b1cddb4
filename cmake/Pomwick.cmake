# SPDX-License-Identifier: MIT
find_package(PkgConfig REQUIRED)

# A library made of every .cpp below DIR (recursively), public include root at the project top.
function(pomwick_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs AND POMWICK_SKIPPED_SOURCES)
    list(FILTER srcs EXCLUDE REGEX "${POMWICK_SKIPPED_SOURCES}")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# A GoogleTest executable from every *_test.cpp below DIR, registered with CTest.
function(pomwick_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} pomwick_test_support GTest::gtest GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "POMWICK_RES=${PROJECT_BINARY_DIR}/res;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;XDG_PICTURES_DIR=${PROJECT_BINARY_DIR}/test-pictures")
endfunction()
