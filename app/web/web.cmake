# SPDX-License-Identifier: MIT
# The browser build's game and page (cmake/Web.cmake sets the stack and the flags): the game as
# pomwick.js + pomwick.wasm, its data package (the baked resources and the fonts), the hand-written
# page, and the game scripts beside it for ?script=. Everything the page serves lands in page/.
set(web_page ${PROJECT_BINARY_DIR}/page)
file(MAKE_DIRECTORY ${web_page})

add_executable(pomwick ${CMAKE_CURRENT_SOURCE_DIR}/web/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/web/probe.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/web/bench.cpp ${CMAKE_CURRENT_SOURCE_DIR}/register_all.cpp)
target_include_directories(pomwick PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(pomwick PRIVATE pomwick_all)
set(web_js
  ${PROJECT_SOURCE_DIR}/platform/engine/browser_backend.js
  ${PROJECT_SOURCE_DIR}/platform/services/browser_share.js
  ${PROJECT_SOURCE_DIR}/platform/prefs/browser_storage.js)
set(web_pre_js)
foreach(js ${web_js})
  list(APPEND web_pre_js "--pre-js=${js}")
endforeach()
target_link_options(pomwick PRIVATE ${POMWICK_WEB_LINK_OPTIONS} ${web_pre_js})
set_target_properties(pomwick PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${web_page} LINK_DEPENDS "${web_js}")

# The data package: the native build's res/ at /res, and the font files the game's fallback list
# names at the paths the text renderer looks in.
if(NOT POMWICK_WEB_RES OR NOT EXISTS ${POMWICK_WEB_RES}/Layouts)
  message(FATAL_ERROR "POMWICK_WEB_RES must name a native build's baked res/ folder (cmake --build build)")
endif()
set(web_fonts
  truetype/noto/NotoSans-Regular.ttf truetype/noto/NotoSans-Bold.ttf
  truetype/noto/NotoSansThai-Regular.ttf truetype/noto/NotoSansThai-Bold.ttf
  truetype/noto/NotoSansSymbols-Regular.ttf truetype/noto/NotoSansSymbols-Bold.ttf
  truetype/noto/NotoSansSymbols2-Regular.ttf truetype/noto/NotoSansMath-Regular.ttf
  truetype/noto/NotoColorEmoji.ttf
  opentype/noto/NotoSansCJK-Regular.ttc opentype/noto/NotoSansCJK-Bold.ttc)
set(font_args)
set(font_files)
foreach(f ${web_fonts})
  if(NOT EXISTS /usr/share/fonts/${f})
    message(FATAL_ERROR "font /usr/share/fonts/${f} is missing (Debian packages fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji)")
  endif()
  list(APPEND font_args --preload /usr/share/fonts/${f}@/usr/share/fonts/${f})
  list(APPEND font_files /usr/share/fonts/${f})
endforeach()
# Thai has no spaces between words: libthai's dictionary finds the breaks, where it looks for it.
set(thai_dict ${POMWICK_WEB_STACK}/share/libthai/thbrk.tri)
if(EXISTS ${thai_dict})
  list(APPEND font_args --preload ${thai_dict}@/usr/share/libthai/thbrk.tri)
  list(APPEND font_files ${thai_dict})
endif()
set(res_stamp ${POMWICK_WEB_RES}/../content-stamps/res.stamp)
if(NOT EXISTS ${res_stamp})
  set(res_stamp)
endif()
find_program(EMSCRIPTEN_PYTHON NAMES python3 REQUIRED)
add_custom_command(OUTPUT ${web_page}/pomwick.data ${web_page}/pomwick-data.js
  COMMAND ${EMSCRIPTEN_PYTHON} ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${web_page}/pomwick.data
          --preload ${POMWICK_WEB_RES}@/res ${font_args} --js-output=${web_page}/pomwick-data.js --no-node
  DEPENDS ${res_stamp} ${font_files}
  COMMENT "Packing the browser build's data")
add_custom_target(pomwick_web_data ALL DEPENDS ${web_page}/pomwick.data ${web_page}/pomwick-data.js)

# The page, the store's worker and the game scripts, copied as they are.
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/page/*)
file(GLOB script_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/scripts/*.pws)
set(page_copies)
foreach(f ${page_files})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${web_page}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${web_page}/${name} DEPENDS ${f})
  list(APPEND page_copies ${web_page}/${name})
endforeach()
set(worker ${PROJECT_SOURCE_DIR}/platform/prefs/browser_store_worker.js)
add_custom_command(OUTPUT ${web_page}/pomwick-store-worker.js
  COMMAND ${CMAKE_COMMAND} -E copy ${worker} ${web_page}/pomwick-store-worker.js DEPENDS ${worker})
list(APPEND page_copies ${web_page}/pomwick-store-worker.js)
foreach(f ${script_files})
  get_filename_component(name ${f} NAME)
  add_custom_command(OUTPUT ${web_page}/scripts/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${web_page}/scripts/${name} DEPENDS ${f})
  list(APPEND page_copies ${web_page}/scripts/${name})
endforeach()
# The icons of an installed page (its manifest names them): the desktop's own icon sizes.
set(icon_copies)
foreach(size 128 256 512)
  file(GLOB icon ${POMWICK_WEB_RES}/../packaging/icons/hicolor/${size}x${size}/apps/*.png)
  if(NOT icon)
    message(FATAL_ERROR "no ${size} px icon in ${POMWICK_WEB_RES}/../packaging/icons (build the native game first)")
  endif()
  add_custom_command(OUTPUT ${web_page}/icons/pomwick-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${icon} ${web_page}/icons/pomwick-${size}.png DEPENDS ${icon})
  list(APPEND icon_copies ${web_page}/icons/pomwick-${size}.png)
endforeach()
add_custom_target(pomwick_web_page ALL DEPENDS ${page_copies} ${icon_copies})

# The offline worker, written last: it names every file of the page and its version is their hash.
set(offline_template ${PROJECT_SOURCE_DIR}/tools/web/offline/offline-worker.js.in)
add_custom_target(pomwick_web_offline ALL
  COMMAND ${CMAKE_COMMAND} -DPAGE=${web_page} -DTEMPLATE=${offline_template}
          -P ${PROJECT_SOURCE_DIR}/tools/web/offline/write_worker.cmake
  BYPRODUCTS ${web_page}/offline-worker.js
  COMMENT "Writing the page's offline worker")
add_dependencies(pomwick_web_offline pomwick pomwick_web_data pomwick_web_page)
