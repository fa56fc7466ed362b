# A quick, not-installed build of just the rendering and widget tests (the same
# files also run in engine_tests); handy while other suites are mid-change.
file(GLOB _gfx_src CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/tests/engine/render_*.cpp ${CMAKE_SOURCE_DIR}/tests/engine/ui_*.cpp)
if(_gfx_src)
  add_executable(gfx_dev_tests EXCLUDE_FROM_ALL ${_gfx_src})
  target_link_libraries(gfx_dev_tests PRIVATE engine GTest::gtest GTest::gtest_main SDL2::SDL2 SDL2_image::SDL2_image)
  target_include_directories(gfx_dev_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(gfx_dev_tests PRIVATE
    GLIMMER_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GLIMMER_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures")
endif()
