# The libraries of the web build: static archives that scripts/web.sh built with emscripten into
# one prefix (QUILLORY_WEB_DEPS), given the target names the native build's packages have, so the
# levels link them the same way.
set(QUILLORY_WEB_DEPS "" CACHE PATH "The prefix scripts/web.sh built the web build's libraries into")
if(NOT EXISTS "${QUILLORY_WEB_DEPS}/include/SDL2/SDL.h")
    message(FATAL_ERROR "QUILLORY_WEB_DEPS (\"${QUILLORY_WEB_DEPS}\") holds no libraries: build with scripts/web.sh build")
endif()

# quillory_web_library(TARGET ARCHIVE... [INCLUDE dir]): an imported target of these archives.
function(quillory_web_library target)
    cmake_parse_arguments(ARG "" "INCLUDE" "" ${ARGN})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    list(TRANSFORM ARG_UNPARSED_ARGUMENTS PREPEND ${QUILLORY_WEB_DEPS}/lib/)
    target_link_libraries(${target} INTERFACE ${ARG_UNPARSED_ARGUMENTS})
    set(include ${QUILLORY_WEB_DEPS}/include)
    if(ARG_INCLUDE)
        set(include ${include}/${ARG_INCLUDE})
    endif()
    target_include_directories(${target} SYSTEM INTERFACE ${include})
endfunction()

quillory_web_library(SDL2::SDL2 libSDL2.a INCLUDE SDL2)
quillory_web_library(SDL2_image::SDL2_image libSDL2_image.a INCLUDE SDL2)
quillory_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a INCLUDE SDL2)
quillory_web_library(libjpeg-turbo::turbojpeg libturbojpeg.a)
quillory_web_library(PNG::PNG libpng.a libz.a)
quillory_web_library(SQLite::SQLite3 libsqlite3.a)
quillory_web_library(PkgConfig::ZSTD libzstd.a)
quillory_web_library(PkgConfig::LZ4 liblz4.a)
