# Shared fixture code for the rule suites (master-data fixture tables, test base).
add_library(table_fixture STATIC ${CMAKE_CURRENT_SOURCE_DIR}/support/table_fixture.cpp)
target_link_libraries(table_fixture PUBLIC game GTest::gtest)
target_include_directories(table_fixture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
foreach(_suite game_player_tests game_rules_a_tests game_rules_b_tests)
  if(TARGET ${_suite})
    target_link_libraries(${_suite} PRIVATE table_fixture)
  endif()
endforeach()
