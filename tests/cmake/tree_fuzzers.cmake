# Bounded libFuzzer runs over the configuration loader, the server-reply
# handlers and the script runner's parser. These need the whole game compiled
# with clang's fuzzer instrumentation, so an inner build tree
# (build/fuzz-tree) configures this project again with clang and builds only
# the three targets of tests/fuzz/CMakeLists.txt. Registered where the
# save-decoder fuzzer is (clang++ links -fsanitize=fuzzer); off with
# -DGLIMMER_FUZZ_GAME=OFF.
option(GLIMMER_FUZZ_GAME "Build and run the game-wide fuzz targets (an inner clang build)" ON)
set(GLIMMER_GAME_FUZZ_SECONDS 30 CACHE STRING "Seconds of each game-wide fuzz run in the test suite")

set(_targets config_loader_fuzz server_reply_fuzz script_parser_fuzz)
set(_fuzz_bin_dir)
if(GLIMMER_FUZZ_GAME AND GLIMMER_FUZZ_IN_TREE)
  # The sanitized clang tree builds the targets itself (see CMakeLists.txt).
  set(_fuzz_bin_dir ${CMAKE_BINARY_DIR}/tests/fuzz)
  add_custom_target(glimmer_fuzzers_in_tree ALL)
  add_dependencies(glimmer_fuzzers_in_tree glimmer_fuzzers)
elseif(GLIMMER_FUZZ_GAME AND GLIMMER_FUZZ_CXX AND GLIMMER_FUZZ_WORKS)
  set(_fuzz_bin_dir ${CMAKE_BINARY_DIR}/fuzz-tree/tests/fuzz)
  include(ExternalProject)
  string(REGEX REPLACE "clang\\+\\+" "clang" _fuzz_cc "${GLIMMER_FUZZ_CXX}")
  set(_tree ${CMAKE_BINARY_DIR}/fuzz-tree)
  if(CMAKE_GENERATOR MATCHES "Make")
    # $(MAKE) shares the outer build's job slots.
    set(_build $(MAKE) ${_targets})
  else()
    set(_build ${CMAKE_COMMAND} --build ${_tree} --parallel --target ${_targets})
  endif()
  set(_flags "-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer")
  # A launcher (ccache) given to this build is handed on; one from the
  # environment reaches the inner tree by itself.
  set(_launchers)
  foreach(_lang C CXX)
    if(CMAKE_${_lang}_COMPILER_LAUNCHER)
      list(APPEND _launchers "-DCMAKE_${_lang}_COMPILER_LAUNCHER=${CMAKE_${_lang}_COMPILER_LAUNCHER}")
    endif()
  endforeach()
  ExternalProject_Add(glimmer_fuzz_tree
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${_tree}
    CMAKE_ARGS
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
      -DCMAKE_C_COMPILER=${_fuzz_cc}
      -DCMAKE_CXX_COMPILER=${GLIMMER_FUZZ_CXX}
      ${_launchers}
      "-DCMAKE_C_FLAGS=${_flags}"
      "-DCMAKE_CXX_FLAGS=${_flags}"
      -DGLIMMER_BUILD_TESTS=OFF
      -DGLIMMER_BUILD_BENCH=OFF
      -DGLIMMER_FUZZ_TREE=ON
      -DGLIMMER_HARDEN=OFF
    BUILD_COMMAND ${_build}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${_tree}/tests/fuzz/config_loader_fuzz ${_tree}/tests/fuzz/server_reply_fuzz
                     ${_tree}/tests/fuzz/script_parser_fuzz)
endif()

if(_fuzz_bin_dir)
  # Besides the committed seeds, the configuration loader starts from the
  # shipped data set (a table an input), written from assets/Config at build
  # time: large enough for the parallel load and the chunked rows.
  set(_config_seeds ${CMAKE_BINARY_DIR}/fuzz-seeds/config_loader)
  file(GLOB _config_tables CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Config/*.json)
  add_custom_command(
    OUTPUT ${_config_seeds}.stamp
    COMMAND ${CMAKE_COMMAND} -DHARNESS=${CMAKE_SOURCE_DIR}/tests/fuzz/config_loader_fuzz.cpp
            -DCONFIG=${CMAKE_SOURCE_DIR}/assets/Config -DOUT=${_config_seeds}
            -P ${CMAKE_SOURCE_DIR}/tests/fuzz/config_seeds.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${_config_seeds}.stamp
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/config_seeds.cmake ${CMAKE_SOURCE_DIR}/tests/fuzz/config_loader_fuzz.cpp
            ${_config_tables}
    COMMENT "Writing the configuration loader's fuzz seeds from assets/Config"
    VERBATIM)
  add_custom_target(config_loader_fuzz_seeds ALL DEPENDS ${_config_seeds}.stamp)
  set(_extra_seeds_config_loader ${_config_seeds})

  # New inputs go to a work folder in the build tree; the seeds are read only.
  # The test prints libFuzzer's coverage lines (see run_fuzz.sh).
  foreach(_fuzz ${_targets})
    string(REPLACE "_fuzz" "" _name ${_fuzz})
    set(_work ${CMAKE_BINARY_DIR}/fuzz-work/${_name})
    add_test(NAME ${_fuzz}
             COMMAND sh ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzz.sh ${_work} ${_fuzz_bin_dir}/${_fuzz}
                     -max_total_time=${GLIMMER_GAME_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
                     -print_final_stats=1 -artifact_prefix=${_work}/artifacts/ ${_work}/corpus
                     ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus_${_name} ${_extra_seeds_${_name}})
    set_tests_properties(${_fuzz} PROPERTIES TIMEOUT 180 LABELS fuzz)
  endforeach()
endif()
