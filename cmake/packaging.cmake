# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later

if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/windows_packaging.cmake)
    return()
endif()
# `cpack` in the build folder makes a Debian package of what `cmake --install` places.
# Its library dependencies are read from the binaries (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tonvik)
set(CPACK_PACKAGE_VENDOR "Tonvik")
set(CPACK_PACKAGE_CONTACT "${TONVIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "apply simple effects to one picture at a time")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tonvik opens a JPEG, PNG, BMP or icon file and applies simple effects\n\
to it in any order: brighten or darken, sharpen, negative, contrast,\n\
saturation, relief, grey scale, blur, colour balance, quarter turns,\n\
mirrors and a new size, each of which can be undone. The result is saved\n\
as JPEG, PNG or BMP. The window speaks Polish.\n\
.\n\
tonvik-batch applies the same steps to many pictures from the command\n\
line.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs a platform plugin to show at all; Qt's own dialogs speak Polish with
# the translations.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
