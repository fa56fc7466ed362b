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
# of debian/changelog, where dpkg-buildpackage takes it from. debian/rules
# compares project() with the changelog's upstream part, so that a Debian
# revision (-1) and a binNMU (+b1) build: the checkout's own pair, and the
# comparison over a table of changelog versions.
add_test(NAME install_package_version_is_the_project_version
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_version.sh ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
add_test(NAME install_package_version_check_takes_the_upstream_part
         COMMAND ${CMAKE_SOURCE_DIR}/tests/install/check_version.sh ${CMAKE_SOURCE_DIR} --table)
set_tests_properties(install_package_version_is_the_project_version install_package_version_check_takes_the_upstream_part
                     PROPERTIES LABELS install SKIP_RETURN_CODE 77)
