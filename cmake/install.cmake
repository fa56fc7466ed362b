# What `cmake --install <build> --prefix P` puts under P: the game, the data
# it reads at run time, and what a Linux desktop needs to list it (menu entry,
# icons, AppStream metadata, man page). No test, benchmark or tool.
include(GNUInstallDirs)

set(GLIMMER_APP_ID io.github.glimmerfall.Glimmerfall)

# The Debian package sets CMAKE_INSTALL_BINDIR=games (/usr/games).
install(TARGETS glimmerfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The binary finds this folder as ../share/games/glimmerfall from its own place
# (engine/testing/runtime.hpp), so the folder is fixed, not a cache setting.
# Below games/, no prefix makes it the data folder of the saves
# ($XDG_DATA_HOME/glimmerfall, ~/.local/share/glimmerfall with ~/.local).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/games/glimmerfall
        PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE)

configure_file(${CMAKE_SOURCE_DIR}/dist/${GLIMMER_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${GLIMMER_APP_ID}.metainfo.xml @ONLY)

# The menu entry starts this install's own binary by its full path, not
# whatever `glimmerfall` PATH finds first (another install, or none when the
# prefix's bin/ is not on PATH). The prefix is the one given at install time
# (a relative one taken from the folder cmake --install runs in).
install(CODE "
  get_filename_component(_prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE BASE_DIR \"\$ENV{PWD}\")
  set(_exec \"\${_prefix}/${CMAKE_INSTALL_BINDIR}/glimmerfall\")
  file(READ \"${CMAKE_SOURCE_DIR}/dist/${GLIMMER_APP_ID}.desktop\" _entry)
  string(REPLACE \"Exec=glimmerfall\" \"Exec=\${_exec}\" _entry \"\${_entry}\")
  file(WRITE \"${CMAKE_BINARY_DIR}/dist/${GLIMMER_APP_ID}.desktop\" \"\${_entry}\")
")
install(FILES ${CMAKE_BINARY_DIR}/dist/${GLIMMER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${GLIMMER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The manual page, its OPTIONS, ENVIRONMENT and EXIT STATUS made from the
# binary's tables; made with the game, so that building the game alone (the
# package) has it.
add_executable(glimmerfall_manual ${CMAKE_SOURCE_DIR}/tools/manual/manual_main.cpp)
target_link_libraries(glimmerfall_manual PRIVATE engine_app_docs)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/glimmerfall.6
                   COMMAND glimmerfall_manual ${CMAKE_SOURCE_DIR}/dist/glimmerfall.6.in ${CMAKE_BINARY_DIR}/dist/glimmerfall.6
                   DEPENDS glimmerfall_manual ${CMAKE_SOURCE_DIR}/dist/glimmerfall.6.in
                   COMMENT "Writing the manual page")
add_custom_target(glimmerfall_manual_page DEPENDS ${CMAKE_BINARY_DIR}/dist/glimmerfall.6)
add_dependencies(glimmerfall glimmerfall_manual_page)
install(FILES ${CMAKE_BINARY_DIR}/dist/glimmerfall.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The Debian package's copyright file, machine-readable, serves every install.
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
