# The data set's pace, measured by playing the real game headless
# (tools/pacing): deterministic, so the check asserts numbers, not times.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET glimmerfall-pacing)
  add_test(NAME pacing_greedy_and_stage_only
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pacing/check_pacing.py $<TARGET_FILE:glimmerfall-pacing>)
  set_tests_properties(pacing_greedy_and_stage_only PROPERTIES TIMEOUT 900)
endif()
