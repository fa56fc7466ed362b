# The configuration data set: the committed files must equal a fresh
# generation, and must pass the cross-reference checks; the grants are vetted
# against the properties the running game reads (tools/reads).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME config_regenerate_matches
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_config.py --verify ${CMAKE_SOURCE_DIR}/assets/Config)
  add_test(NAME config_cross_references
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_config.py ${CMAKE_SOURCE_DIR}/assets/Config
            --screens ${CMAKE_SOURCE_DIR}/tools/config_src/screen_names.txt --scan-code ${CMAKE_SOURCE_DIR}/game
            --reads-tool $<TARGET_FILE:glimmerfall-reads>)
  add_test(NAME config_checker_self_test
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/test_check_config.py)
  set_tests_properties(config_checker_self_test PROPERTIES
    ENVIRONMENT "GLIMMER_READS_TOOL=$<TARGET_FILE:glimmerfall-reads>")
  set_tests_properties(config_regenerate_matches config_cross_references config_checker_self_test
    PROPERTIES TIMEOUT 120)
else()
  message(WARNING "python3 not found: the configuration data tests are not registered")
endif()
