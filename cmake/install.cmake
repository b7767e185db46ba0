# What `cmake --install` gives: the library, its headers, the CMake package and dazodade.pc.

include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/DAZodade)
set(pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS dazodade EXPORT DAZodadeTargets)
install(DIRECTORY include/dazodade TYPE INCLUDE)

install(EXPORT DAZodadeTargets NAMESPACE DAZodade:: DESTINATION ${package_dir})
write_basic_package_version_file(DAZodadeConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES cmake/DAZodadeConfig.cmake ${PROJECT_BINARY_DIR}/DAZodadeConfigVersion.cmake
  DESTINATION ${package_dir})

# Paths relative to the .pc file stay right when the prefix is chosen at install time.
file(RELATIVE_PATH pkgconfig_to_include
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/dazodade.pc.in dazodade.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dazodade.pc DESTINATION ${pkgconfig_dir})
