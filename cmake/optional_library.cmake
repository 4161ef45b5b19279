# The libraries glyphpad can do without, each found here, where the top
# CMakeLists calls optional_library for it:
#
#   optional_library(<name> FIND <package> TARGET <imported target>
#                    DEBIAN <-dev package> [MINGW <-dev package>] FOR <what it brings>
#                    [WHAT <what a build without it lacks, <name> by default>] [NOT_ON_WINDOWS])
#
# Found, <NAME>_CODE is <name>, the folder of the code that uses it, and the
# INTERFACE target with_<name> links it. Missing, <NAME>_CODE is no-<name>,
# whose code does the same work without it where it can and otherwise says
# which package brings it; with_<name> links nothing, and the configure step
# says what is left out. The code learns which it is from libraries.h (system/),
# where k<Name> tells whether the library is in, and <NAME>_LACKED what a build
# without it lacks and where it comes from, for the programs' own words.
#
# FONTFILE_LIBRARIES chooses: "found" builds with each one found (a machine
# with git, cmake and g++ alone builds everything else), "all" requires each
# one (the Debian package, the Windows zip, the test command's own builds),
# "none" looks for none (the build machine's glyphpad in a cross build, the
# preset "bare"). A library NOT_ON_WINDOWS, which mingw-w64 has none of, is
# left out of the Windows build whatever it says.
set(FONTFILE_LIBRARIES found CACHE STRING "The optional libraries to build with: found, all or none")
set_property(CACHE FONTFILE_LIBRARIES PROPERTY STRINGS found all none)
if(NOT FONTFILE_LIBRARIES MATCHES "^(found|all|none)$")
    message(FATAL_ERROR "FONTFILE_LIBRARIES is found, all or none, not \"${FONTFILE_LIBRARIES}\"")
endif()

set(OPTIONAL_LIBRARY_DECLARATIONS "")  # libraries.h's lines
set(LEFT_OUT_LIBRARIES "")  # for the test command, in project-lists.sh

function(optional_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NOT_ON_WINDOWS" "FIND;TARGET;DEBIAN;MINGW;FOR;WHAT" "")
    string(TOUPPER ${name} upper)
    set(package ${arg_DEBIAN})
    if(WIN32 AND arg_MINGW)
        set(package ${arg_MINGW})
    endif()
    if(NOT arg_WHAT)
        set(arg_WHAT ${name})
    endif()
    set(where " (Debian package ${package})")
    set(windows_lacks ${WIN32})
    if(NOT arg_NOT_ON_WINDOWS)
        set(windows_lacks FALSE)
    endif()
    if(windows_lacks)
        set(where "")
    elseif(NOT FONTFILE_LIBRARIES STREQUAL "none")
        find_package(${arg_FIND} QUIET)
    endif()
    add_library(with_${name} INTERFACE)
    if(${arg_FIND}_FOUND)
        set(found true)
        set(${upper}_CODE ${name} PARENT_SCOPE)
        target_link_libraries(with_${name} INTERFACE ${arg_TARGET})
    elseif(FONTFILE_LIBRARIES STREQUAL "all" AND NOT windows_lacks)
        message(FATAL_ERROR "${name} was not found (Debian package ${package}), and FONTFILE_LIBRARIES=all "
                            "asks for every optional library")
    else()
        set(found false)
        set(${upper}_CODE no-${name} PARENT_SCOPE)
        set(why "${name} was not found (Debian package ${package})")
        if(windows_lacks)
            set(why "the Windows build has none")
        elseif(FONTFILE_LIBRARIES STREQUAL "none")
            set(why "FONTFILE_LIBRARIES=none")
        endif()
        message(STATUS "Left out: ${arg_FOR}, since ${why}")
        set(LEFT_OUT_LIBRARIES ${LEFT_OUT_LIBRARIES} ${name} PARENT_SCOPE)
    endif()
    string(SUBSTRING ${name} 0 1 first)
    string(SUBSTRING ${name} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND OPTIONAL_LIBRARY_DECLARATIONS
           "// ${name}: ${arg_FOR}.\n"
           "constexpr OptionalLibrary k${first}${rest}{${found}};\n"
           "#define ${upper}_LACKED \"${arg_WHAT}${where}\"\n")
    set(OPTIONAL_LIBRARY_DECLARATIONS "${OPTIONAL_LIBRARY_DECLARATIONS}" PARENT_SCOPE)
endfunction()
