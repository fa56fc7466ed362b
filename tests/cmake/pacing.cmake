# The data set's pace, measured by playing the real game headless
# (tools/pacing) for seeds 1, 7 and 99: deterministic, so the check asserts
# numbers, not times. Its runs go side by side, one process each.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  # PACING.md lists the bounds the check asserts as bounds.json states them.
  add_test(NAME pacing_bounds_documented
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pacing/check_pacing.py --check-doc ${CMAKE_SOURCE_DIR}/tools/PACING.md)
  set_tests_properties(pacing_bounds_documented PROPERTIES TIMEOUT 60)
endif()
if(Python3_Interpreter_FOUND AND TARGET glimmerfall-pacing)
  # Under the sanitizers the game runs several times slower: one seed for 70
  # minutes (a first return included) runs the same code paths under the
  # checks; the targets are checked by the plain build's 600 minutes.
  set(pacing_args)
  if(GLIMMER_SANITIZE)
    set(pacing_args --minutes 70 --seeds 7)
  endif()
  add_test(NAME pacing_targets
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pacing/check_pacing.py $<TARGET_FILE:glimmerfall-pacing> ${pacing_args})
  set_tests_properties(pacing_targets PROPERTIES TIMEOUT 900 PROCESSORS 3 COST 10000)
  # COST: the longest test starts first, beside the rest, not after them.
endif()
