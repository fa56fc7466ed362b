# What `cmake --install <build> --prefix P` puts under P: the game, the data
# it reads at run time, and what a Linux desktop needs to list it (menu entry,
# icons, AppStream metadata, man page). No test, benchmark or tool.
include(GNUInstallDirs)

set(GLIMMER_APP_ID io.github.glimmerfall.Glimmerfall)

install(TARGETS glimmerfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The binary finds this folder as ../share/glimmerfall from its own place
# (engine/testing/runtime.hpp), so the folder is fixed, not a cache setting.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/glimmerfall
        PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE)

configure_file(${CMAKE_SOURCE_DIR}/dist/${GLIMMER_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${GLIMMER_APP_ID}.metainfo.xml @ONLY)
# The Debian package's changelog (scripts/package compresses it there).
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)

install(FILES ${CMAKE_SOURCE_DIR}/dist/${GLIMMER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${GLIMMER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/dist/glimmerfall.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
