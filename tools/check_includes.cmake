# Fails when a file includes a device or codec library header outside the folders allowed to:
# SDL only in backend/sdl and app; SQLite, image codecs and compressors only in backend/services,
# backend/sdl (SDL_image) and app.
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp
    ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
    ${SOURCE_DIR}/board/*.h ${SOURCE_DIR}/board/*.cpp
    ${SOURCE_DIR}/browser/*.h ${SOURCE_DIR}/browser/*.cpp
    ${SOURCE_DIR}/shell/*.h ${SOURCE_DIR}/shell/*.cpp
    ${SOURCE_DIR}/scenes/*.h ${SOURCE_DIR}/scenes/*.cpp
    ${SOURCE_DIR}/backend/*.h ${SOURCE_DIR}/backend/*.cpp)
set(bad "")
foreach(file ${sources})
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        if(line MATCHES "[<\"](SDL2?/)?SDL[A-Za-z0-9_]*\\.h[>\"]")
            if(NOT file MATCHES "^backend/sdl/")
                list(APPEND bad "${file}: ${line}")
            endif()
        endif()
        if(line MATCHES "[<\"](sqlite3|turbojpeg|jpeglib|png|zstd|lz4)\\.h[>\"]")
            if(NOT file MATCHES "^backend/(services|sdl)/")
                list(APPEND bad "${file}: ${line}")
            endif()
        endif()
    endforeach()
endforeach()
if(bad)
    list(JOIN bad "\n  " text)
    message(FATAL_ERROR "Device or codec headers outside the backends:\n  ${text}")
endif()
message(STATUS "include layering ok (${CMAKE_MATCH_COUNT} files checked)")
