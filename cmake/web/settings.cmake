# Compiler and linker settings every target of the browser build shares.

# Exceptions are off by default under emscripten; content and save errors travel as exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# A program the suite runs under node: the real file system (test data, scratch folders) and an
# exit status when main returns.
function(trowel_web_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()

# The game as a page: trowel.js, trowel.wasm and trowel.data (the content and the font the
# window uses, at the paths it looks for them) beside our own index.html in build/web/site.
function(trowel_web_page target)
  set(_site ${CMAKE_BINARY_DIR}/site)
  set(_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(_web ${CMAKE_SOURCE_DIR}/app/web)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${_site})
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web -sINITIAL_MEMORY=128MB
    # SDL's audio calls emscripten's JavaScript helpers that its SDL port would bring (named in
    # a file: their names start with "$", which no command line keeps whole).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/sdl_js_functions.json
    -lidbfs.js "SHELL:--pre-js ${_web}/boot.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content" "SHELL:--preload-file ${_font}@${_font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_web}/boot.js)
  file(GLOB_RECURSE _content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_content})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_web}/index.html ${_site}/index.html)
endfunction()
