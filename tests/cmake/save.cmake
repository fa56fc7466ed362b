# A bounded libFuzzer run over the save decoder. libFuzzer needs clang, while
# the project builds with the default compiler, so the target is compiled by
# a direct clang++ command; it is registered only where clang++ links with
# -fsanitize=fuzzer.
find_program(GLIMMER_FUZZ_CXX NAMES clang++ clang++-16 clang++-15 clang++-14)
set(GLIMMER_FUZZ_SECONDS 20 CACHE STRING "Seconds of the save decoder fuzz run in the test suite")

if(GLIMMER_FUZZ_CXX AND NOT DEFINED GLIMMER_FUZZ_WORKS)
  set(_probe_dir ${CMAKE_BINARY_DIR}/fuzz-probe)
  file(MAKE_DIRECTORY ${_probe_dir})
  file(WRITE ${_probe_dir}/probe.cpp
       "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(COMMAND ${GLIMMER_FUZZ_CXX} -fsanitize=fuzzer ${_probe_dir}/probe.cpp -o ${_probe_dir}/probe
                  RESULT_VARIABLE _probe_rc OUTPUT_QUIET ERROR_QUIET)
  if(_probe_rc EQUAL 0)
    set(GLIMMER_FUZZ_WORKS ON CACHE INTERNAL "clang++ links libFuzzer targets")
  else()
    set(GLIMMER_FUZZ_WORKS OFF CACHE INTERNAL "clang++ links libFuzzer targets")
  endif()
endif()

if(GLIMMER_FUZZ_CXX AND GLIMMER_FUZZ_WORKS)
  set(_fuzz_sources
      ${CMAKE_SOURCE_DIR}/tests/fuzz/save_decoder_fuzz.cpp
      ${CMAKE_SOURCE_DIR}/game/player/crypto.cpp
      ${CMAKE_SOURCE_DIR}/game/player/db_json.cpp
      ${CMAKE_SOURCE_DIR}/game/player/db_packed.cpp
      ${CMAKE_SOURCE_DIR}/engine/resources/json_value.cpp
      ${CMAKE_SOURCE_DIR}/engine/platform/json_text.cpp
      ${CMAKE_SOURCE_DIR}/engine/core/big_int.cpp
      ${CMAKE_SOURCE_DIR}/engine/core/keyed_hash.cpp)
  file(GLOB _fuzz_headers ${CMAKE_SOURCE_DIR}/game/player/db_*.hpp ${CMAKE_SOURCE_DIR}/game/player/crypto.hpp
       ${CMAKE_SOURCE_DIR}/engine/resources/json_value.hpp ${CMAKE_SOURCE_DIR}/engine/platform/json_text.hpp
       ${CMAKE_SOURCE_DIR}/engine/core/keyed_hash.hpp)
  set(_fuzz_bin ${CMAKE_BINARY_DIR}/fuzz/save_decoder_fuzz)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_custom_command(
    OUTPUT ${_fuzz_bin}
    COMMAND ${GLIMMER_FUZZ_CXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
            -I${CMAKE_SOURCE_DIR} -I${GLIMMER_GENERATED_DIR} ${_fuzz_sources} -lsimdjson -lgmpxx -lgmp -lcrypto
            -o ${_fuzz_bin}
    DEPENDS ${_fuzz_sources} ${_fuzz_headers} ${GLIMMER_GENERATED_DIR}/glimmer_settings.hpp
    COMMENT "Building the save decoder fuzz target with clang"
    VERBATIM)
  add_custom_target(save_decoder_fuzz ALL DEPENDS ${_fuzz_bin})

  # New inputs go to a work folder in the build tree; the seeds (the
  # committed ones and the rich save fixtures) are read only. The test prints
  # libFuzzer's coverage lines (see tests/fuzz/run_fuzz.sh).
  set(_fuzz_work ${CMAKE_BINARY_DIR}/fuzz-work/save_decoder)
  add_test(NAME save_decoder_fuzz
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/fuzz/run_fuzz.sh ${_fuzz_work} ${_fuzz_bin}
                   -max_total_time=${GLIMMER_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                   -artifact_prefix=${_fuzz_work}/artifacts/ ${_fuzz_work}/corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus
                   ${CMAKE_SOURCE_DIR}/tests/fixtures/saves)
  set_tests_properties(save_decoder_fuzz PROPERTIES TIMEOUT 120 LABELS fuzz)
endif()
