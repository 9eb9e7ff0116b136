# What an installation holds, and the Debian package for Linux users (cpack -G DEB in the build
# folder; scripts/release runs it). The Windows archive is laid out by scripts/release.
# The release script reads the version from here: project() is the one place that holds it.
file(WRITE "${CMAKE_BINARY_DIR}/version.txt" "${PROJECT_VERSION}")

set(TIRNO_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(TIRNO_STANDARD_STRINGS "${PROJECT_SOURCE_DIR}/demo/Editor/Стандартные строки.txt")

if(WIN32)
  install(TARGETS TirnoEditor tirno-check RUNTIME DESTINATION .)
  install(FILES "${TIRNO_STANDARD_STRINGS}" "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION .)
  return()
endif()

# The editor finds the generator from its own folder, so the program itself lives in a folder of
# its own and the tirno-editor command puts a copy below the generator folder it is started in.
set(TIRNO_LIB_DIR "lib/tirno-editor")
install(TARGETS TirnoEditor RUNTIME DESTINATION "${TIRNO_LIB_DIR}")
install(FILES "${TIRNO_STANDARD_STRINGS}" DESTINATION "${TIRNO_LIB_DIR}")
install(PROGRAMS "${TIRNO_PACKAGING_DIR}/tirno-editor" DESTINATION bin)
# The check program needs no generator folder of its own: it is the command itself.
install(TARGETS tirno-check RUNTIME DESTINATION bin)
install(FILES "${TIRNO_PACKAGING_DIR}/tirno-editor.desktop" DESTINATION share/applications)
install(FILES "${TIRNO_PACKAGING_DIR}/tirno-editor.svg"
        DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION share/doc/tirno-editor
        RENAME copyright)

set(CPACK_PACKAGE_NAME "tirno-editor")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "TIRNO Editor developers")
set(CPACK_PACKAGE_CONTACT "TIRNO Editor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor of the external components of the Kelvorn game mod")
set(CPACK_PACKAGE_DESCRIPTION "Creates and changes the components in the component store of a \
Kelvorn generator folder: settings, element script, attribute files, screenshots and unit \
descriptions. Run tirno-editor in a generator folder; tirno-check checks components from the \
command line (for a mod's CI).")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
include(CPack)
