# `cmake --install BUILD [--prefix DIR]`: the programs, the packs, the freedesktop files,
# the man pages and the club's systemd unit. Components: "game" (vantorn and its tools and
# data) and "club" (vantorn-club and its unit), one per Debian package.
include(GNUInstallDirs)

set(VANTORN_APP_ID org.vantorn.Vantorn)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vantorn)
set(VANTORN_SYSTEMD_UNIT_DIR lib/systemd/system
    CACHE STRING "Where the club's systemd unit is installed (relative: under the prefix)")
set(VANTORN_GAME_BINDIR ${CMAKE_INSTALL_BINDIR}
    CACHE STRING "Where the game and its tools are installed (Debian: games)")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

foreach(program vantorn vantorn-sim vantorn-files vantorn-calendar)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${VANTORN_GAME_BINDIR} COMPONENT game)
  endif()
endforeach()

if(TARGET vantorn)
  # The packs (and whatever else the program reads beside itself) are found through the
  # path from the program's folder to the data folder, so any prefix works.
  file(RELATIVE_PATH program_to_data
       "${CMAKE_INSTALL_PREFIX}/${VANTORN_GAME_BINDIR}"
       "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/vantorn")
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/app/main_window.cpp
                              DIRECTORY ${PROJECT_SOURCE_DIR}/src/app
                              PROPERTIES COMPILE_DEFINITIONS VANTORN_INSTALLED_DATA="${program_to_data}")
  if(DEFINED VANTORN_PACK_DIR)
    install(DIRECTORY ${VANTORN_PACK_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vantorn/packs
            COMPONENT game FILES_MATCHING PATTERN "*.dll")
  endif()
  if(VANTORN_HELP_PAGES)
    install(FILES ${VANTORN_HELP_PAGES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vantorn/help
            COMPONENT game)
  endif()
  install(FILES ${packaging}/${VANTORN_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${packaging}/${VANTORN_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(FILES ${packaging}/icons/${VANTORN_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)
  foreach(size IN LISTS VANTORN_ICON_SIZES)
    install(FILES ${VANTORN_ICON_DIR}/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${VANTORN_APP_ID}.png COMPONENT game)
  endforeach()
  install(FILES README.md docs/credits.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
endif()

# One man page for every installed program (section 6: the game and its tools; 8: the server).
foreach(page vantorn.6 vantorn-sim.6 vantorn-files.6 vantorn-calendar.6)
  string(REGEX REPLACE "\\.[0-9]$" "" program ${page})
  string(REGEX REPLACE "^.*\\." "" section ${page})
  if(TARGET ${program} AND EXISTS ${packaging}/man/${page})
    install(FILES ${packaging}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
            COMPONENT game)
  endif()
endforeach()

if(TARGET vantorn-club)
  install(TARGETS vantorn-club RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT club)
  install(FILES ${packaging}/man/vantorn-club.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8
          COMPONENT club)
  # The unit names the server by the prefix given at install time (cmake --install --prefix).
  install(CODE "
    set(VANTORN_CLUB_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vantorn-club\")
    configure_file(\"${packaging}/vantorn-club.service\"
                   \"${CMAKE_BINARY_DIR}/packaging/vantorn-club.service\" @ONLY)"
    COMPONENT club)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/vantorn-club.service
          DESTINATION ${VANTORN_SYSTEMD_UNIT_DIR} COMPONENT club)
endif()
