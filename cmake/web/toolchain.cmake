# The browser build: Debian's emscripten, finding the libraries scripts/web builds from Debian's
# sources (SDL2, Dear ImGui, mbed TLS, GoogleTest) in build/web-deps/prefix.
set(TROWEL_WEB_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps/prefix" CACHE PATH
    "Where scripts/web installs the libraries it builds for the browser")

# Tests run under node. Node 18 and later fetch the .wasm by URL, which fails on a plain path;
# the older loader reads it from disk.
find_program(TROWEL_NODE NAMES nodejs node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TROWEL_NODE};--no-experimental-fetch" CACHE STRING "")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH "${TROWEL_WEB_DEPS}")

# Debian's emscripten runs its JavaScript optimiser with node's require(), which finds acorn
# only in Debian's node path.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
