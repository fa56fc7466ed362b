# The install rules and the Debian package (cmake/install.cmake,
# tools/package/build_deb.sh): installed into a temporary prefix, started from
# a moved one, validated by Debian's own checkers. The package is made of the
# ordinary build only; a sanitized tree still runs the install test. Both
# write the build folder's install_manifest.txt, so they take turns.
add_test(NAME install_tree_runs_moved
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
set_tests_properties(install_tree_runs_moved PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS install RESOURCE_LOCK glimmer_install)
if(NOT GLIMMER_SANITIZE AND NOT GLIMMER_SANITIZE_THREAD)
  add_test(NAME install_package_lintian
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_package.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(install_package_lintian PROPERTIES TIMEOUT 1500 SKIP_RETURN_CODE 77 LABELS install RESOURCE_LOCK glimmer_install)
endif()
