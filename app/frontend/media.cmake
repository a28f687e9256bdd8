# Pictures and video for the window: PNG files with Debian's stb (libstb-dev), the splash clip
# with FFmpeg's libraries (libavformat-dev, libavcodec-dev, libswscale-dev). Both are plain
# libraries without SDL or GL, so the tests link them on any machine that has them.
find_path(STB_INCLUDE_DIR stb/stb_image_write.h)
find_library(STB_PICTURE_LIBRARY stb)
if(STB_INCLUDE_DIR AND STB_PICTURE_LIBRARY)
  add_library(trowel_pictures STATIC ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/picture_check.cpp)
  trowel_include_root(trowel_pictures app/frontend)
  target_include_directories(trowel_pictures SYSTEM PRIVATE ${STB_INCLUDE_DIR})
  target_link_libraries(trowel_pictures PUBLIC ${STB_PICTURE_LIBRARY})
  # Compares the window's screenshots for the suite.
  add_executable(trowel-picture-check ${CMAKE_CURRENT_LIST_DIR}/picture_check_main.cpp)
  target_link_libraries(trowel-picture-check PRIVATE trowel_pictures)
endif()

# The browser build decodes no video: FFmpeg is not built for it, and pkg-config would find
# the host's.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND AND NOT EMSCRIPTEN)
  pkg_check_modules(FFMPEG QUIET IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
endif()
if(FFMPEG_FOUND)
  add_library(trowel_video STATIC ${CMAKE_CURRENT_LIST_DIR}/video_decoder.cpp)
  trowel_include_root(trowel_video app/frontend)
  target_link_libraries(trowel_video PUBLIC PkgConfig::FFMPEG)
endif()

# The window's debug panel always; screenshots and the splash video when their libraries are
# there (TROWEL_HAS_SCREENSHOTS, TROWEL_HAS_VIDEO).
function(trowel_window_media target)
  target_sources(${target} PRIVATE ${_frontend}/debug_panel.cpp)
  if(TARGET trowel_pictures)
    target_link_libraries(${target} PRIVATE trowel_pictures)
    target_compile_definitions(${target} PRIVATE TROWEL_HAS_SCREENSHOTS=1)
  endif()
  if(TARGET trowel_video)
    target_sources(${target} PRIVATE ${_frontend}/splash_view.cpp)
    target_link_libraries(${target} PRIVATE trowel_video)
    target_compile_definitions(${target} PRIVATE TROWEL_HAS_VIDEO=1)
  endif()
endfunction()
