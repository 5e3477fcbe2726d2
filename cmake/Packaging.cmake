# The Debian package of Quillory, made by CPack from the install rules (scripts/package.sh): its
# dependencies are worked out from the program's shared libraries, the binary is stripped and the
# control files get the permissions dpkg expects.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillory project")
set(QUILLORY_MAINTAINER "Quillory maintainers <maintainers@quillory.org>"
    CACHE STRING "The maintainer named in the package")
set(CPACK_PACKAGE_CONTACT ${QUILLORY_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colouring book and painting app for children")
# One sentence a line: dpkg shows the lines as they are, and lintian wants them within 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Quillory is a colouring book and painting app for children of three to seven."
    "A child picks one of its colouring pages or a blank sheet and paints with"
    "pencil, marker, spray, pattern and magic brushes, stickers and a paint bucket,"
    "and can undo and redo. On a colouring page every stroke stays inside the shape"
    "where it began, so small hands colour neatly."
    ""
    "Every picture is kept to come back to. Quillory shows no advertising from"
    "anyone else, needs no network and sends nothing anywhere.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Strip leaves the compilers' notes in; cmake/StripNotes.cmake takes them out as dh_strip does.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripNotes.cmake)
set(CPACK_QUILLORY_STRIP ${CMAKE_STRIP})
# The folders the package creates are 0755 whatever the umask of the machine that builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
