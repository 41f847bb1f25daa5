# Installation the Debian games way: the binary in <prefix>/games, its data (scenes, prefabs,
# materials, textures, sounds, the shipped streaming folder) in <prefix>/share/games/zelvora,
# and the desktop entry, AppStream metainfo, icons and man page in the usual <prefix>/share
# folders. The binary finds its data relative to itself, so a tree installed anywhere (a
# scratch DESTDIR, another prefix) runs as it is; builds that are not installed still read the
# source tree's assets.

include(GNUInstallDirs)
set(ZELVORA_INSTALL_BINDIR games CACHE STRING "Folder of the game binary, relative to the prefix")
set(ZELVORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/zelvora CACHE STRING
  "Folder of the game's data, relative to the prefix")
set(zelvora_app_id io.github.zelvora.zelvora)

file(RELATIVE_PATH zelvora_data_from_binary /${ZELVORA_INSTALL_BINDIR} /${ZELVORA_INSTALL_DATADIR})
target_compile_definitions(zelvora_engine PRIVATE ZELVORA_DATA_FROM_BINARY="${zelvora_data_from_binary}")

install(TARGETS zelvora RUNTIME DESTINATION ${ZELVORA_INSTALL_BINDIR})

# The source tree's streaming folder lacks the enciphered privacy text; the build tree's has it,
# enciphered with this build's passphrase, and is the one that ships.
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${ZELVORA_INSTALL_DATADIR}
  REGEX "/assets/(streaming|icons)$" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/streaming DESTINATION ${ZELVORA_INSTALL_DATADIR})

# Icons: every hicolor size for the desktop, the SVG they are drawn from, and the one the
# window shows in the data folder.
set(zelvora_icons ${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/hicolor)
set(zelvora_window_icon 256x256/apps/${zelvora_app_id}.png)
install(DIRECTORY ${zelvora_icons} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/tools/icons/zelvora.svg
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps RENAME ${zelvora_app_id}.svg)
get_filename_component(zelvora_window_icon_dir ${zelvora_window_icon} DIRECTORY)
install(FILES ${zelvora_icons}/${zelvora_window_icon}
  DESTINATION ${ZELVORA_INSTALL_DATADIR}/icons/hicolor/${zelvora_window_icon_dir})

install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/dist/${zelvora_app_id}.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/dist/${zelvora_app_id}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/dist/${zelvora_app_id}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${zelvora_app_id}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# The man page, with the version filled in and compressed as Debian wants it (-n: no name or
# time stamp in the archive, so the package is reproducible).
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/dist/zelvora.6 ${CMAKE_BINARY_DIR}/dist/zelvora.6 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/zelvora.6.gz
  COMMAND gzip -9 -n -f -k ${CMAKE_BINARY_DIR}/dist/zelvora.6
  DEPENDS ${CMAKE_BINARY_DIR}/dist/zelvora.6
  VERBATIM)
add_custom_target(zelvora_man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/zelvora.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/dist/zelvora.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

if(ZELVORA_BUILD_TESTS)
  # An install into a scratch DESTDIR that runs from there alone, its desktop metadata, and
  # the committed icons against their SVG. Each exits 77 (skipped) when its tool is missing.
  add_test(NAME install.runs_from_scratch_destdir
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/installed_run.sh
            ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_SOURCE_DIR} ${ZELVORA_INSTALL_BINDIR} ${ZELVORA_INSTALL_DATADIR})
  add_test(NAME install.desktop_metadata_validates
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/install/installed_metadata.sh
            ${CMAKE_BINARY_DIR} ${ZELVORA_INSTALL_BINDIR} ${zelvora_app_id})
  add_test(NAME install.icons_match_their_svg COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/icons/render_icons.sh --check)
  set_tests_properties(install.runs_from_scratch_destdir install.desktop_metadata_validates install.icons_match_their_svg
    PROPERTIES SKIP_RETURN_CODE 77)
endif()
