# Checks that a public header is strict C99 and declares COUNT functions, and that a library defines just those. A
# shared library may export nothing else, and may need neither Qt nor OpenGL.
#
#     cmake -DCOMPILER=cc -DNM=nm -DHEADER=doruv.h -DLIBRARY=libdoruv.a -DCOUNT=204 -P check_exports.cmake

set(name "(Doruv|DORUV)_[A-Za-z0-9_]+")

execute_process(COMMAND ${COMPILER} -std=c99 -pedantic-errors -fsyntax-only -x c ${HEADER} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${COMPILER} -E -P -x c ${HEADER} OUTPUT_VARIABLE source COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "${name}\\(" declared "${source}")
list(TRANSFORM declared REPLACE "\\(" "")

execute_process(COMMAND ${NM} --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL " T ${name}" defined "${symbols}")
list(TRANSFORM defined REPLACE " T " "")

set(missing ${declared})
list(REMOVE_ITEM missing ${defined})
set(undeclared ${defined})
list(REMOVE_ITEM undeclared ${declared})
list(LENGTH declared count)
if(missing OR undeclared OR NOT count EQUAL COUNT)
    message(FATAL_ERROR "${count} of ${COUNT} declared. Not defined: ${missing}. Not declared: ${undeclared}.")
endif()

if(LIBRARY MATCHES "\\.so")
    execute_process(COMMAND ${NM} --dynamic --defined-only --just-symbols ${LIBRARY}
        OUTPUT_VARIABLE exported OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" exported "${exported}")
    list(SORT exported)
    list(SORT declared)
    if(NOT exported STREQUAL declared)
        message(FATAL_ERROR "The exports are not those declared: ${exported}")
    endif()

    file(GET_RUNTIME_DEPENDENCIES LIBRARIES ${LIBRARY} RESOLVED_DEPENDENCIES_VAR needed)
    if(needed MATCHES "libQt|lib[A-Za-z]*GL")
        message(FATAL_ERROR "The library needs ${needed}")
    endif()
endif()
