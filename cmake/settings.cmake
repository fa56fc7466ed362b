# Build settings. Every value here can be overridden on the cmake command line
# (-DGLIMMER_SERVER_HOST=...). They end up in one generated header,
# glimmer_settings.hpp, included only by the code that needs them.
set(GLIMMER_APP_VERSION "${PROJECT_VERSION_MAJOR}" CACHE STRING "Application version the server's version check compares (a whole number)")
set(GLIMMER_SERVER_HOST "http://127.0.0.1" CACHE STRING "Game server host, without port")
set(GLIMMER_SERVER_PORT "8020" CACHE STRING "Game server port")

# Master data / game constants. Keys, the cipher vector and passwords are never
# logged. Saves written under another key or vector cannot be read.
set(GLIMMER_SERVER_ROOT_PATH "/" CACHE STRING "Root path of the game server address")
set(GLIMMER_SERVER_APP_PATH "gameapi/app/glimmerfall/" CACHE STRING "Request path prefix below the server root")
set(GLIMMER_SAVE_KEY "6c3f1a9e0b7d4e2f8a5c9d1b3e7f0a24" CACHE STRING "Save cipher key: 32 lowercase hex digits")
set(GLIMMER_SAVE_IV "g7f2k9m4p1x8c3v6" CACHE STRING "Save cipher vector: 16 characters")
set(GLIMMER_LOGIN_KEY_PREFIX "d41e8b2c7f9a0356e1b4c8d2f7a9e305" CACHE STRING "Login password key prefix: 32 lowercase hex digits")
set(GLIMMER_DEVICE_LOGIN_PASSWORD "472913" CACHE STRING "Device-login password: 6 decimal digits")
set(GLIMMER_TAP_CLIENT_KEY "gf3k8m2q7w9x4z1c6v" CACHE STRING "Store login kit client id: 18 lowercase letters and digits")
set(GLIMMER_TAP_GAME_ID "248613" CACHE STRING "The game's identifier at the app store")
set(GLIMMER_TAP_GAME_URL "https://store.example.com/app/248613" CACHE STRING "The game's page at the app store")
# The store's review and update pages; {id} stands for the store identifier.
set(GLIMMER_STORE_REVIEW_PATTERN "https://store.example.com/app/{id}/review" CACHE STRING "Store review page address")
set(GLIMMER_STORE_UPDATE_PATTERN "https://store.example.com/app/{id}" CACHE STRING "Store update page address")

# A binary run in its build folder falls back on this checkout's assets. The
# Debian package's build turns it off: no path of the build machine in the
# binary, which then is the same wherever the checkout lies.
option(GLIMMER_BUILD_TREE_PATHS "Let a binary in its build folder find the checkout's assets" ON)
if(GLIMMER_BUILD_TREE_PATHS)
  set(GLIMMER_SOURCE_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets")
  set(GLIMMER_BUILD_DIR_PATH "${CMAKE_BINARY_DIR}")
else()
  set(GLIMMER_SOURCE_ASSETS_DIR "")
  set(GLIMMER_BUILD_DIR_PATH "")
endif()

configure_file(${CMAKE_SOURCE_DIR}/cmake/glimmer_settings.hpp.in
               ${CMAKE_BINARY_DIR}/generated/glimmer_settings.hpp @ONLY)
set(GLIMMER_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
