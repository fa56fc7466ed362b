# The install rules and the Debian package (cmake/install.cmake, debian/):
# installed into a temporary prefix, started from a moved one, validated by
# Debian's own checkers; the packages built twice through dpkg-buildpackage
# and checked as a Debian reviewer does. The packages are built of the
# ordinary build's source only; a sanitized tree still runs the install test.
# Both write the build folder's install_manifest.txt or its package folders,
# so they take turns.
add_test(NAME install_tree_runs_moved
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_install.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}
                 ${PROJECT_VERSION} ${GLIMMER_HARDENED})
set_tests_properties(install_tree_runs_moved PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 LABELS install RESOURCE_LOCK glimmer_install)
if(NOT GLIMMER_SANITIZE AND NOT GLIMMER_SANITIZE_THREAD)
  add_test(NAME install_package_lintian
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_package.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(install_package_lintian PROPERTIES TIMEOUT 1500 SKIP_RETURN_CODE 77 LABELS install RESOURCE_LOCK glimmer_install)
endif()

# The package's version is written twice, in project() and on the first line
# of debian/changelog, where dpkg-buildpackage takes it from.
add_test(NAME install_package_version_is_the_project_version
         COMMAND sh -c "v=$(sed -n '1s/^[^(]*(\\([^)]*\\)).*/\\1/p' \"$1\"); [ \"$v\" = \"$2\" ] && echo \"version $v\" ||
                        { echo \"FAULT: debian/changelog names version '$v', project() in CMakeLists.txt $2\"; exit 1; }"
                 _ ${CMAKE_SOURCE_DIR}/debian/changelog ${PROJECT_VERSION})
set_tests_properties(install_package_version_is_the_project_version PROPERTIES LABELS install)
