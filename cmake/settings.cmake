# Build settings. Every value here can be overridden on the cmake command line
# (-DGLIMMER_SERVER_HOST=...). They end up in one generated header,
# glimmer_settings.hpp, included only by the code that needs them.
set(GLIMMER_APP_VERSION "1" CACHE STRING "Application version (a whole number)")
set(GLIMMER_SERVER_HOST "http://127.0.0.1" CACHE STRING "Game server host, without port")
set(GLIMMER_SERVER_PORT "8020" CACHE STRING "Game server port")

configure_file(${CMAKE_SOURCE_DIR}/cmake/glimmer_settings.hpp.in
               ${CMAKE_BINARY_DIR}/generated/glimmer_settings.hpp @ONLY)
set(GLIMMER_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
