# The screen and cell templates: the committed files must equal a fresh run of
# their generators on the shared layout kit.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME templates_regenerate_matches
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/Prefabs/UI/make_templates.py --verify)
  add_test(NAME templates_layout_kit_rules
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/assets/Prefabs/UI/test_layout_kit.py)
  set_tests_properties(templates_regenerate_matches templates_layout_kit_rules PROPERTIES TIMEOUT 60)
else()
  message(WARNING "python3 not found: the template regeneration test is not registered")
endif()
