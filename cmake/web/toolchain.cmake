# The browser build: Debian's emscripten, finding the libraries scripts/web builds from Debian's
# sources (SDL2, Dear ImGui, mbed TLS, GoogleTest) in build/web-deps/prefix.
get_filename_component(_deps "${CMAKE_CURRENT_LIST_DIR}/../../build/web-deps/prefix" ABSOLUTE)
set(TROWEL_WEB_DEPS "${_deps}" CACHE PATH "Where scripts/web installs the libraries it builds for the browser")

# Tests run under node. Node 18 and later fetch the .wasm by URL, which fails on a plain path;
# the older loader reads it from disk.
find_program(TROWEL_NODE NAMES nodejs node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TROWEL_NODE};--no-experimental-fetch" CACHE STRING "")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Searched before emscripten's own system root, whose SDL2 is a port it would download.
list(PREPEND CMAKE_FIND_ROOT_PATH "${TROWEL_WEB_DEPS}")
# Also as a prefix, so that headers and libraries are found in its include/ and lib/.
list(APPEND CMAKE_PREFIX_PATH "${TROWEL_WEB_DEPS}")

# Debian's emscripten runs its JavaScript optimiser with node's require(), which finds acorn
# only in Debian's node path.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
