# The data set's pace, measured by playing the real game headless
# (tools/pacing) for seeds 1, 7 and 99: deterministic, so the check asserts
# numbers, not times. Its runs go side by side, one process each.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET glimmerfall-pacing)
  # Under the sanitizers the game runs several times slower: one seed for 300
  # minutes (both returns) checks the same code paths, the full check runs in
  # the plain build.
  set(pacing_args)
  if(GLIMMER_SANITIZE)
    set(pacing_args --minutes 300 --seeds 7)
  endif()
  add_test(NAME pacing_targets
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/pacing/check_pacing.py $<TARGET_FILE:glimmerfall-pacing> ${pacing_args})
  set_tests_properties(pacing_targets PROPERTIES TIMEOUT 900 PROCESSORS 3)
endif()
