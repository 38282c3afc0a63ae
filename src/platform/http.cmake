# Downloads of whole files over HTTP, on libcurl.
find_package(CURL REQUIRED)
add_library(vantorn_platform_http STATIC http_download.cpp)
target_include_directories(vantorn_platform_http PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(vantorn_platform_http PRIVATE CURL::libcurl)
