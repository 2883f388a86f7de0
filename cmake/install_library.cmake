# What `cmake --install` gives a game, as two components: `doruv3d`, the shared library, and `doruv`, the static
# library with contexts. Each has its headers, a CMake package and a pkg-config file of its own name.
# All of it finds the rest by relative paths, so the prefix may be chosen at installation and moved afterwards.

include(CMakePackageConfigHelpers)

# The prefix is found from the pkg-config file's own place, so that a private prefix needs nothing but PKG_CONFIG_PATH.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
    OUTPUT_VARIABLE prefix_from_pc)
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_LIBDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE libdir_in_prefix)
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_INCLUDEDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
    OUTPUT_VARIABLE includedir_in_prefix)

# Installs `target` as the component and package of its name, with the headers of the folder except `other_header`
# (the other interface's). `libs` is the pkg-config link line; `dependencies` are packages the CMake package needs.
function(zuverida_install_library target other_header version description libs dependencies)
    set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/${target})
    install(TARGETS ${target} EXPORT ${target} COMPONENT ${target})
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/library/include/doruv TYPE INCLUDE COMPONENT ${target}
        PATTERN ${other_header} EXCLUDE)

    install(EXPORT ${target} NAMESPACE ${target}:: FILE ${target}Targets.cmake DESTINATION ${package_dir}
        COMPONENT ${target})
    set(find_dependencies "")
    foreach(dependency IN LISTS dependencies)
        string(APPEND find_dependencies "find_dependency(${dependency})\n")
    endforeach()
    file(CONFIGURE OUTPUT ${target}Config.cmake @ONLY CONTENT [[
include(CMakeFindDependencyMacro)
@find_dependencies@include(${CMAKE_CURRENT_LIST_DIR}/@target@Targets.cmake)
]])
    write_basic_package_version_file(${target}ConfigVersion.cmake VERSION ${version} COMPATIBILITY SameMajorVersion)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}Config.cmake ${CMAKE_CURRENT_BINARY_DIR}/${target}ConfigVersion.cmake
        DESTINATION ${package_dir} COMPONENT ${target})

    file(CONFIGURE OUTPUT ${target}.pc @ONLY CONTENT [[
prefix=${pcfiledir}/@prefix_from_pc@
libdir=${prefix}/@libdir_in_prefix@
includedir=${prefix}/@includedir_in_prefix@

Name: @target@
Description: @description@
Version: @version@
Cflags: -I${includedir}
Libs: -L${libdir} @libs@
]])
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${target}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT ${target})
endfunction()

get_target_property(version doruv3d VERSION)
zuverida_install_library(doruv3d doruv.h ${version} "Plays the particle effects made with Ziridiriv" "-ldoruv3d" "")

# The archive holds C++ code, so a C host links the C++ runtime and zlib as well.
zuverida_install_library(doruv doruv3d.h ${PROJECT_VERSION}
    "Plays the particle effects made with Ziridiriv, with contexts (static)" "-ldoruv -lz -lstdc++ -lm" "ZLIB")
