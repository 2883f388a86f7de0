# Installs everything from the folder BUILD, builds the example host against that installation with CMake and with
# pkg-config, for both interfaces, and lets each play the file EFFECT. Where the editor was built, checks that it was
# installed with what it needs beside it and that the installed program converts the installed samples.

set(work ${BUILD}/tests/installation)
set(prefix_dir ${work}/prefix)
set(libraries ${prefix_dir}/${LIBDIR})
set(source ${CMAKE_CURRENT_LIST_DIR}/../../../examples/host.c)
if(SANITIZE)
    set(flags -fsanitize=address,undefined)
endif()

macro(run)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors COMMAND_ERROR_IS_FATAL ANY)
endmacro()

file(REMOVE_RECURSE ${work})
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix_dir})

run(${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${work} -G Ninja -DCMAKE_PREFIX_PATH=${prefix_dir}
    -DCMAKE_C_COMPILER=${COMPILER} -DCMAKE_C_FLAGS=${flags} -DHOST_SOURCE=${source})
run(${CMAKE_COMMAND} --build ${work})

set(ENV{PKG_CONFIG_PATH} ${libraries}/pkgconfig)
foreach(package doruv3d doruv)
    run(pkg-config --variable=prefix ${package})
    string(STRIP "${output}" prefix)
    if(NOT EXISTS ${prefix}/include/doruv/${package}.h OR NOT EXISTS ${prefix}/${LIBDIR})
        message(FATAL_ERROR "The prefix of ${package}'s pkg-config file, ${prefix}, is not the installation's.")
    endif()
endforeach()
run(pkg-config --cflags --libs doruv3d)
separate_arguments(package_flags UNIX_COMMAND ${output})
run(${COMPILER} ${flags} -DUSE_DORUV3D ${source} ${package_flags} -Wl,-rpath,${libraries} -o ${work}/pkg_config_host)
run(pkg-config --cflags --libs doruv)
separate_arguments(package_flags UNIX_COMMAND ${output})
run(${COMPILER} ${flags} ${source} ${package_flags} -o ${work}/pkg_config_contexts_host)

foreach(host cmake_host pkg_config_host cmake_contexts_host pkg_config_contexts_host)
    run(${work}/${host} ${EFFECT})
    if(NOT output MATCHES "create page 0.*bind page 0.*draw [1-9][0-9]* triangles")
        message(FATAL_ERROR "${host} drew nothing:\n${output}")
    endif()
endforeach()

if(EDITOR)
    foreach(file bin/Ziridiriv bin/nyte.pte share/ziridiriv/samples.ptc share/applications/ziridiriv.desktop
            share/mime/packages/ziridiriv-effect.xml share/icons/hicolor/scalable/apps/ziridiriv.svg)
        if(NOT EXISTS ${prefix_dir}/${file})
            message(FATAL_ERROR "The installation has no ${file}.")
        endif()
    endforeach()
    set(ENV{XDG_CONFIG_HOME} ${work}/home)
    set(ENV{XDG_DATA_HOME} ${work}/home)
    set(ENV{XDG_STATE_HOME} ${work}/home)
    file(MAKE_DIRECTORY ${work}/converted)
    run(${prefix_dir}/bin/Ziridiriv /c ${prefix_dir}/share/ziridiriv/samples.ptc ${work}/converted/samples.ptc)
    if(NOT EXISTS ${work}/converted/samples.ptc)
        message(FATAL_ERROR "The installed editor did not convert its samples:\n${output}${errors}")
    endif()
endif()
