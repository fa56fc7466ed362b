# The purchase check presses cells as the pacing players do: with the finger
# that scrolls a list cell into view before it taps it.
if(TARGET game_purchases_tests)
  target_sources(game_purchases_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/pacing/touch.cpp)
  target_include_directories(game_purchases_tests PRIVATE ${CMAKE_SOURCE_DIR}/tools/pacing)
endif()
