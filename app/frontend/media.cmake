# Pictures and video for the window: PNG files with Debian's stb (libstb-dev), the splash clip
# with FFmpeg's libraries (libavformat-dev, libavcodec-dev, libswscale-dev). Both are plain
# libraries without SDL or GL, so the tests link them on any machine that has them.
find_path(STB_INCLUDE_DIR stb/stb_image_write.h)
find_library(STB_PICTURE_LIBRARY stb)
if(STB_INCLUDE_DIR AND STB_PICTURE_LIBRARY)
  add_library(trowel_pictures STATIC ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/picture_check.cpp)
  target_include_directories(trowel_pictures PUBLIC ${CMAKE_SOURCE_DIR})
  target_include_directories(trowel_pictures SYSTEM PRIVATE ${STB_INCLUDE_DIR})
  target_link_libraries(trowel_pictures PUBLIC ${STB_PICTURE_LIBRARY})
  # Compares the window's screenshots for the suite.
  add_executable(trowel-picture-check ${CMAKE_CURRENT_LIST_DIR}/picture_check_main.cpp)
  target_link_libraries(trowel-picture-check PRIVATE trowel_pictures)
endif()

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(FFMPEG QUIET IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
endif()
if(FFMPEG_FOUND)
  add_library(trowel_video STATIC ${CMAKE_CURRENT_LIST_DIR}/video_decoder.cpp)
  target_include_directories(trowel_video PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(trowel_video PUBLIC PkgConfig::FFMPEG)
endif()
