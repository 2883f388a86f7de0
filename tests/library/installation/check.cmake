# Installs the shared library from the folder BUILD, builds the example host against that installation with CMake and
# with pkg-config, and lets both play the file EFFECT.

set(work ${BUILD}/tests/installation)
set(libraries ${work}/prefix/${LIBDIR})
set(source ${CMAKE_CURRENT_LIST_DIR}/../../../examples/host.c)
if(SANITIZE)
    set(flags -fsanitize=address,undefined)
endif()

macro(run)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
endmacro()

file(REMOVE_RECURSE ${work})
run(${CMAKE_COMMAND} --install ${BUILD} --component doruv3d --prefix ${work}/prefix)

run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${work} -G Ninja -DCMAKE_PREFIX_PATH=${work}/prefix
    -DCMAKE_C_COMPILER=${COMPILER} -DCMAKE_C_FLAGS=${flags} -DHOST_SOURCE=${source})
run(${CMAKE_COMMAND} --build ${work})

set(ENV{PKG_CONFIG_PATH} ${libraries}/pkgconfig)
run(pkg-config --variable=prefix doruv3d)
string(STRIP "${output}" prefix)
if(NOT EXISTS ${prefix}/include/doruv/doruv3d.h OR NOT EXISTS ${prefix}/${LIBDIR})
    message(FATAL_ERROR "The prefix of the pkg-config file, ${prefix}, is not the installation's.")
endif()
run(pkg-config --cflags --libs doruv3d)
separate_arguments(package_flags UNIX_COMMAND ${output})
run(${COMPILER} ${flags} -DUSE_DORUV3D ${source} ${package_flags} -Wl,-rpath,${libraries} -o ${work}/pkg_config_host)

foreach(host cmake_host pkg_config_host)
    run(${work}/${host} ${EFFECT})
    if(NOT output MATCHES "create page 0.*bind page 0.*draw [1-9][0-9]* triangles")
        message(FATAL_ERROR "${host} drew nothing:\n${output}")
    endif()
endforeach()
