# The network audio stream of the music player and the radio (Qt Multimedia on GStreamer).
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
add_library(vantorn_platform_stream STATIC audio_stream.cpp)
target_include_directories(vantorn_platform_stream PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(vantorn_platform_stream PRIVATE Qt6::Multimedia)
