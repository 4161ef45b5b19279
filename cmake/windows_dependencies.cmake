# libpng and FreeType for the Windows build, which Debian ships no mingw-w64
# build of: cmake/windows-dependencies.sh fetches Debian's source packages
# (apt-get source, which checks them against the archive's signed indexes) and
# builds them, their Debian patches applied, as DLLs in the build folder's
# windows-dependencies/prefix, where the libraries are then found. glyphpad
# loads them from its own folder, only for the commands that need them, and the
# zip carries them (packaging/). Done once a build folder, and again when the
# script changes; a source package that apt cannot find or verify stops the
# configure step with its name. OFF, the Windows build leaves PNG and FreeType
# out, and says so.
option(FONTFILE_WINDOWS_DEPENDENCIES
       "Build libpng and FreeType for Windows from Debian's source packages (apt-get source)" OFF)
if(NOT FONTFILE_WINDOWS_DEPENDENCIES)
    return()
endif()
set(WINDOWS_DEPENDENCIES ${PROJECT_BINARY_DIR}/windows-dependencies/prefix)
set(script ${PROJECT_SOURCE_DIR}/cmake/windows-dependencies.sh)
file(SHA256 ${script} script_hash)
set(stamp ${WINDOWS_DEPENDENCIES}/built-by)
set(built "")
if(EXISTS ${stamp})
    file(READ ${stamp} built)
endif()
if(NOT built STREQUAL script_hash)
    message(STATUS "Building libpng and FreeType for Windows from Debian's source packages")
    execute_process(COMMAND bash ${script} ${PROJECT_BINARY_DIR}/windows-dependencies ${WINDOWS_DEPENDENCIES}
                            ${CMAKE_TOOLCHAIN_FILE}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "libpng and FreeType for Windows could not be built from Debian's source packages: "
                            "the lines above say why (FONTFILE_WINDOWS_DEPENDENCIES=OFF builds without them)")
    endif()
    file(WRITE ${stamp} ${script_hash})
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${WINDOWS_DEPENDENCIES})
# Beside the programs in the build folder too, as in the zip, for the tests
# that run them there.
file(GLOB dlls ${WINDOWS_DEPENDENCIES}/bin/*.dll)
file(COPY ${dlls} DESTINATION ${PROJECT_BINARY_DIR})
