# Makes the Windows zip, FOLDER.zip in the build folder, from the build's
# installation (stripped), all of it in the one folder FOLDER:
#   cmake -DBUILD=<build folder> -DSOURCE=<source tree> -DFOLDER=<name> -DINFO_ZIP=<zip> -DSTRIP=<strip>
#         -P make-zip.cmake
# The same bytes from every build: the files in the order of their names, each
# with a fixed mode and the time SOURCE_DATE_EPOCH gives (else the last
# commit's), the programs stamped with it too, and none of the owner, the time
# zone or other extra fields that Info-ZIP would store (zip -X, its times in UTC).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(epoch $ENV{SOURCE_DATE_EPOCH})
else()
    execute_process(COMMAND git -C ${SOURCE} rev-parse --show-toplevel OUTPUT_VARIABLE top
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE status)
    file(REAL_PATH ${SOURCE} source)
    if(status EQUAL 0 AND top STREQUAL source)
        execute_process(COMMAND git -C ${SOURCE} log -1 --format=%ct OUTPUT_VARIABLE epoch
                        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    else()
        # A release tarball has no history, but its files bear the commit's time.
        file(TIMESTAMP ${SOURCE}/CMakeLists.txt epoch "%s" UTC)
    endif()
endif()

# The strip that the installation runs stamps each program with this time too.
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(staging ${BUILD}/zip-staging)
file(REMOVE_RECURSE ${staging})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${staging}/${FOLDER} --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The libraries glyphpad loads, installed as files rather than built here,
# stripped as the programs are.
file(GLOB dlls ${staging}/${FOLDER}/*.dll)
foreach(dll ${dlls})
    execute_process(COMMAND ${STRIP} --strip-unneeded ${dll} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB files RELATIVE ${staging} ${staging}/${FOLDER}/*)
list(SORT files)
foreach(file ${files})
    set(mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(file MATCHES "\\.(exe|dll)$")
        list(APPEND mode OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
    endif()
    file(CHMOD ${staging}/${file} PERMISSIONS ${mode})
endforeach()
execute_process(COMMAND touch -d @${epoch} ${files} WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${BUILD}/${FOLDER}.zip.part)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${INFO_ZIP} -X -D -9 -q ${BUILD}/${FOLDER}.zip.part ${files}
                WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${BUILD}/${FOLDER}.zip.part ${BUILD}/${FOLDER}.zip)
