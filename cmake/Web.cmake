# SPDX-License-Identifier: MIT
# The browser build: the game compiled to WebAssembly by Emscripten (its CMake toolchain file sets
# EMSCRIPTEN), against the library stack tools/web/build.sh builds from Debian's sources into a
# prefix outside the checkout. The pictures, sounds and layouts are those a native build baked
# (its res/ folder): SVG rasterising happens at build time only and is not in the browser build.
# The stack's toolchain file (<prefix>/share/pomwick-web/toolchain.cmake) sets POMWICK_WEB_STACK.
if(NOT POMWICK_WEB_STACK)
  set(POMWICK_WEB_STACK "$ENV{POMWICK_WEB_STACK}")
endif()
set(POMWICK_WEB_RES "" CACHE PATH "res/ folder of a native build, packed into the page's data")
set(POMWICK_WEB_POOL 40 CACHE STRING "Web workers started with the page for the game's threads")
if(NOT POMWICK_WEB_STACK OR NOT EXISTS ${POMWICK_WEB_STACK}/lib)
  message(FATAL_ERROR "POMWICK_WEB_STACK must name the library stack's prefix (tools/web/build.sh makes it)")
endif()

# Libraries, their pkg-config files and CMake packages come from the stack alone, never the host.
list(APPEND CMAKE_FIND_ROOT_PATH ${POMWICK_WEB_STACK})
list(APPEND CMAKE_PREFIX_PATH ${POMWICK_WEB_STACK})
set(ENV{PKG_CONFIG_LIBDIR} "${POMWICK_WEB_STACK}/lib/pkgconfig:${POMWICK_WEB_STACK}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
# The stack's headers are where the system's are on a desktop: found by every target, as a
# header-only library such as nlohmann-json is there.
include_directories(SYSTEM ${POMWICK_WEB_STACK}/include)
# Every library is a static archive: link what each one needs in turn.
set(PKG_CONFIG_ARGN "--static" CACHE STRING "Arguments to supply to pkg-config")

# GLib builds its objects with threads, so everything is; libc++ 19 has std::jthread only as
# an experimental library (header-only: nothing else of it is used).
add_compile_options(-pthread -fexperimental-library)
add_link_options(-pthread)

# Built natively only: the window and its placement, and SVG pictures (baked at build time).
# Built for the browser only: everything named browser_*.
set(POMWICK_SKIPPED_SOURCES "/(desktop_window|window_backend|window_manager_state|svg_raster)\\.cpp$")

# JavaScript the stack's libraries call into (its libffi stand-in calls through JS).
file(GLOB web_stack_js ${POMWICK_WEB_STACK}/share/pomwick-web/*.js)
set(web_stack_js_options)
foreach(js ${web_stack_js})
  list(APPEND web_stack_js_options "--js-library=${js}")
endforeach()

option(POMWICK_WEB_NAMES "Keep function names in the wasm (readable stack traces)" OFF)
set(web_names)
if(POMWICK_WEB_NAMES)
  set(web_names --profiling-funcs)
endif()
set(POMWICK_WEB_LINK_OPTIONS
  ${web_names}
  ${web_stack_js_options}
  # Binaryen 108 (Debian 12's) lacks the --no-stack-ir that emcc 3.1.69 gives it at -O3 and -Os:
  # the code is compiled at -O3, the link optimises at -O2.
  -O2
  -sENVIRONMENT=web,worker
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB -sMAXIMUM_MEMORY=2GB
  -sSTACK_SIZE=4MB -sDEFAULT_PTHREAD_STACK_SIZE=1MB
  # Every thread the game may have alive at once must find a worker ready: a wait on a thread
  # whose worker is still loading never ends on the browser's main thread.
  -sPTHREAD_POOL_SIZE=${POMWICK_WEB_POOL}
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_free
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString,stringToNewUTF8
  # 64-bit integers cross to JavaScript as BigInt (the stack's EM_JS code needs it).
  -sWASM_BIGINT=1
  -sFORCE_FILESYSTEM=1 -lidbfs.js
  -Wno-version-check)
