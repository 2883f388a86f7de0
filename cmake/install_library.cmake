# What `cmake --install` gives a game: the shared library, its headers, a CMake package and a pkg-config file.
# All of it finds the rest by relative paths, so the prefix may be chosen at installation and moved afterwards.

include(CMakePackageConfigHelpers)

get_target_property(version doruv3d VERSION)
set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/doruv3d)

install(TARGETS doruv3d EXPORT doruv3d COMPONENT doruv3d)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/library/include/doruv TYPE INCLUDE COMPONENT doruv3d PATTERN doruv.h EXCLUDE)

install(EXPORT doruv3d NAMESPACE doruv3d:: FILE doruv3dConfig.cmake DESTINATION ${package_dir} COMPONENT doruv3d)
write_basic_package_version_file(doruv3dConfigVersion.cmake VERSION ${version} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doruv3dConfigVersion.cmake DESTINATION ${package_dir} COMPONENT doruv3d)

# The prefix is found from the file's own place, so that a private prefix needs nothing but PKG_CONFIG_PATH.
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
    OUTPUT_VARIABLE prefix_from_pc)
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_LIBDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE libdir_in_prefix)
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_INCLUDEDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX}
    OUTPUT_VARIABLE includedir_in_prefix)
file(CONFIGURE OUTPUT doruv3d.pc @ONLY CONTENT [[
prefix=${pcfiledir}/@prefix_from_pc@
libdir=${prefix}/@libdir_in_prefix@
includedir=${prefix}/@includedir_in_prefix@

Name: doruv3d
Description: Plays the particle effects made with Ziridiriv
Version: @version@
Cflags: -I${includedir}
Libs: -L${libdir} -ldoruv3d
]])
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doruv3d.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT doruv3d)
