# What the installation needs beyond the programs: everything here is made by
# building the programs' own targets, so that `cmake --install` works after
# `cmake --build . --target veltdemo wincomp`.
#
# - The window scripts and the desktop icon are made when veltdemo is built: the
#   icon is the logo of the title picture, snapped by the headless runner and
#   cut out and scaled by makeicon into the hicolor theme's sizes.
# - The manual pages and the changelog are compressed when the build is
#   configured (again whenever they change), as Debian installs them.
# - SCRIPTS.md, the copyright notice and the changelog go to share/doc/veltdemo.
# - A Debian package from the build tree: `cpack -G DEB` (cmake/DebianPackage.cmake).

add_executable(makeicon tools/makeicon/makeicon.cpp)
target_link_libraries(makeicon PRIVATE PNG::PNG)

if(TARGET veltdemo AND TARGET window_script)
  add_dependencies(veltdemo window_script makeicon)
  set(VELT_ICONS ${CMAKE_BINARY_DIR}/icons)
  # One second into the tour the title picture stands, its logo at the top left.
  add_custom_command(TARGET veltdemo POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELT_ICONS}/run
    COMMAND veltdemo --headless --seed 1 --dir ${VELT_ICONS}/run --keys 1.5:esc --snap-at 1=${VELT_ICONS}/title.png
    COMMAND makeicon ${VELT_ICONS}/title.png 3,3,92,67 ${VELT_ICONS}/hicolor 16 32 48 64 128 256
    COMMENT "Making the desktop icon from the title picture"
    VERBATIM)
  install(DIRECTORY ${VELT_ICONS}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

set(VELT_DOC_BUILD ${CMAKE_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${VELT_DOC_BUILD})
foreach(page veltdemo.1 wincomp.1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/${page})
  execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/man/${page}
                  OUTPUT_FILE ${VELT_DOC_BUILD}/${page}.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${VELT_DOC_BUILD}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/changelog)
execute_process(COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/data/changelog
                OUTPUT_FILE ${VELT_DOC_BUILD}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES docs/SCRIPTS.md data/copyright ${VELT_DOC_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(cmake/DebianPackage.cmake)
