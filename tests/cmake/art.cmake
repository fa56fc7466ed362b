# The art: the committed pictures must equal a fresh run of the pycairo
# generators, and new table rows must get pictures of their own. Uses the first Python that can import cairo (Debian's
# python3-cairo lives beside /usr/bin/python3); with none, the test reports
# itself skipped.
find_package(Python3 COMPONENTS Interpreter)
set(_art_python "")
foreach(_py ${Python3_EXECUTABLE} /usr/bin/python3)
  if(_py AND NOT _art_python)
    execute_process(COMMAND ${_py} -c "import cairo" RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
    if(_rc EQUAL 0)
      set(_art_python ${_py})
    endif()
  endif()
endforeach()
if(NOT _art_python AND Python3_Interpreter_FOUND)
  set(_art_python ${Python3_EXECUTABLE})  # reports the skip itself
endif()
if(_art_python)
  add_test(NAME art_regenerate_matches COMMAND ${_art_python} ${CMAKE_SOURCE_DIR}/tools/art/gen_all.py --check)
  add_test(NAME art_table_pictures COMMAND ${_art_python} ${CMAKE_SOURCE_DIR}/tools/art/test_gen_icons.py)
  set_tests_properties(art_regenerate_matches art_table_pictures PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
else()
  message(WARNING "python3 not found: the art regeneration test is not registered")
endif()
