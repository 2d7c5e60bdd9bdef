# The Linux program as a Debian package: `cpack -G DEB` in a release build tree (scripts/package
# does this) installs the program as /usr/bin/skarvel with its desktop entry and icon. The shared
# libraries it links become dependencies through dpkg-shlibdeps; the X libraries that JUCE opens
# at run time and the fonts it falls back on are named here.

install(PROGRAMS "$<TARGET_FILE:Skarvel>" DESTINATION bin RENAME skarvel)
# Renamed programs escape CPACK_STRIP_FILES: strip it here.
install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/skarvel\")")
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/skarvel.desktop" DESTINATION share/applications)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/resources/icon/skarvel_icon.png"
        DESTINATION share/icons/hicolor/512x512/apps RENAME skarvel.png)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/LICENSE" DESTINATION share/doc/skarvel RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skarvel)
set(CPACK_PACKAGE_VENDOR Skarvel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "SOTA and POTA activator tracker beside WSJT-X")
set(CPACK_PACKAGE_DESCRIPTION
    "Skarvel polls the SOTA and POTA spot services, listens to WSJT-X's UDP messages and shows the spotted activators as sorted, filtered cards with a detail panel, plays alerts, talks back to WSJT-X and writes each contact logged with an activator as an ADIF file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Skarvel developers <skarvel@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1, fontconfig-config, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "wsjtx")

include(CPack)
