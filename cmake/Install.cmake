# SPDX-License-Identifier: MIT
# Installing the game under a prefix (bin/, share/pomwick, the desktop entry, icons, AppStream
# metadata) and the Debian package made from the same rules (cpack -G DEB).
include(GNUInstallDirs)

set(POMWICK_APP_ID "com.example.Pomwick" CACHE STRING "Desktop application id (desktop entry, icon and metadata names)")
# Debian puts games in /usr/games (on every user's PATH); a prefix of one's own may prefer bin.
set(POMWICK_BINDIR games CACHE STRING "Folder of the program below the prefix")
set(POMWICK_EXEC pomwick)
set(pkg_out ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/pomwick.desktop.in ${pkg_out}/${POMWICK_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/pomwick.metainfo.xml.in ${pkg_out}/${POMWICK_APP_ID}.metainfo.xml @ONLY)

# Icons in the hicolor sizes desktops look up, drawn from the same source as the in-game app icon.
set(POMWICK_ICON_SIZES 16 24 32 48 64 128 256 512)
set(icon_svg ${PROJECT_BINARY_DIR}/content-src/UI/AppIcon.svg)
set(icon_root ${pkg_out}/icons/hicolor)
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) is needed to draw the desktop icons")
endif()
set(icon_files)
foreach(size ${POMWICK_ICON_SIZES})
  set(png ${icon_root}/${size}x${size}/apps/${POMWICK_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_root}/${size}x${size}/apps
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg}
    DEPENDS pomwick_content ${PROJECT_BINARY_DIR}/content-stamps/res.stamp
    COMMENT "Desktop icon ${size}x${size}")
  list(APPEND icon_files ${png})
endforeach()
set(icon_scalable ${icon_root}/scalable/apps/${POMWICK_APP_ID}.svg)
add_custom_command(OUTPUT ${icon_scalable}
  COMMAND ${CMAKE_COMMAND} -E copy ${icon_svg} ${icon_scalable}
  DEPENDS pomwick_content ${PROJECT_BINARY_DIR}/content-stamps/res.stamp)
add_custom_target(pomwick_icons ALL DEPENDS ${icon_files} ${icon_scalable})

# The manual page and the Debian changelog, compressed as Debian wants them (gzip -9, no name or
# time stamp inside, so the package is the same whenever it is built).
configure_file(${PROJECT_SOURCE_DIR}/packaging/pomwick.6 ${pkg_out}/pomwick.6 @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${pkg_out}/pomwick.6.gz
  COMMAND ${GZIP} -9nc ${pkg_out}/pomwick.6 > ${pkg_out}/pomwick.6.gz
  DEPENDS ${pkg_out}/pomwick.6 VERBATIM)
add_custom_command(OUTPUT ${pkg_out}/changelog.gz
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${pkg_out}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(pomwick_docs ALL DEPENDS ${pkg_out}/pomwick.6.gz ${pkg_out}/changelog.gz)

install(TARGETS pomwick RUNTIME DESTINATION ${POMWICK_BINDIR})
install(FILES ${pkg_out}/pomwick.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${pkg_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pomwick)
install(DIRECTORY ${PROJECT_BINARY_DIR}/res/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pomwick)
install(FILES ${pkg_out}/${POMWICK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg_out}/${POMWICK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${icon_root} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package: library dependencies found by dpkg-shlibdeps from what the binary links,
# plus the fonts the game draws with and the opener of web pages.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pomwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Pomwick team <games@pomwick.example.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Every font the game draws with: Latin, Greek, Cyrillic, Thai and Vietnamese (core), Chinese,
# Japanese and Korean (cjk), and the speech bubbles' emoji (color-emoji).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, fonts-noto-cjk, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
# The synopsis is the summary; these lines are the long description alone (under 80 columns).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Dress a cartoon girl, save her, and compose scenes with saved avatars,
items, pets, speech bubbles and backgrounds by drag and drop. Scenes are
saved with thumbnails and can be kept as pictures or animated GIFs.
Twelve languages; links out of the game wait for a grown-up.")
set(CPACK_STRIP_FILES ON)
include(CPack)

if(POMWICK_TESTS)
  # The installed tree: files in place, metadata valid, the game runs from elsewhere without POMWICK_RES.
  add_test(NAME install.tree
    COMMAND ${CMAKE_COMMAND} -E env --unset=POMWICK_RES
            bash ${PROJECT_SOURCE_DIR}/tests/install/install_tree.sh ${PROJECT_BINARY_DIR} ${POMWICK_APP_ID}
            ${PROJECT_SOURCE_DIR}/tests/install/installed_start.pws)
endif()
