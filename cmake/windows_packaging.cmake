# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later

# `cpack` in a Windows build folder makes an NSIS installer (makensis, from Debian's nsis)
# of what `cmake --install` places: the programs in bin with the DLLs they load, Qt's
# platform plugin, and Qt's Polish translation.

# The MinGW-w64 runtime: the C++ library, the GCC support library and the POSIX threads.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler does not know where ${dll} is")
    endif()
    install(FILES ${path} DESTINATION bin)
    # Debian ships them with their symbols: 23 MB of libstdc++ alone.
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${dll}\")")
endforeach()

if(TONVIK_BUILD_UI)
    install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
                  $<TARGET_FILE:Qt6::Network> DESTINATION bin)
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION plugins/platforms)
    if(TARGET Qt6::QWindowsVistaStylePlugin)
        install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION plugins/styles)
    endif()
    # Qt looks for its plugins and translations beside bin, as qt.conf says.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/qt.conf "[Paths]\nPrefix = ..\n")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qt.conf DESTINATION bin)
    # The translations are data, the same for every system: the build machine's.
    find_file(TONVIK_QTBASE_PL qtbase_pl.qm PATHS /usr/share/qt6/translations
              NO_CMAKE_FIND_ROOT_PATH)
    if(TONVIK_QTBASE_PL)
        install(FILES ${TONVIK_QTBASE_PL} DESTINATION translations)
    endif()
endif()

# The installer, and a portable .zip of the same files beside it.
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Tonvik)
set(CPACK_PACKAGE_VENDOR Tonvik)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "apply simple effects to one picture at a time")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tonvik)
# The licence page shows the GPL, version 3, as Debian keeps it.
find_file(TONVIK_GPL3 GPL-3 PATHS /usr/share/common-licenses NO_CMAKE_FIND_ROOT_PATH REQUIRED)
configure_file(${TONVIK_GPL3} ${CMAKE_CURRENT_BINARY_DIR}/COPYING.txt COPYONLY)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/COPYING.txt)
set(CPACK_NSIS_MUI_ICON ${TONVIK_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${TONVIK_WINDOWS_ICON})
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\tonvik.exe)
set(CPACK_NSIS_DISPLAY_NAME Tonvik)
# A 64-bit installer for the 64-bit programs: it installs into the 64-bit Program Files
# and runs under wine64 in the tests.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
if(TONVIK_BUILD_UI)
    set(CPACK_PACKAGE_EXECUTABLES tonvik Tonvik)
    # "Open with" offers Tonvik for the pictures it reads: the program is registered as an
    # application with the types it supports, and each type lists it among its openers.
    set(app "Software\\Classes\\Applications\\tonvik.exe")
    set(install "WriteRegStr HKLM '${app}' 'FriendlyAppName' 'Tonvik'\n")
    # A quote written as NSIS's $\" passes through CPack's configuration unchanged.
    string(APPEND install "WriteRegStr HKLM '${app}\\shell\\open\\command' '' '$\\\"$INSTDIR\\bin\\tonvik.exe$\\\" $\\\"%1$\\\"'\n")
    set(uninstall "DeleteRegKey HKLM '${app}'\n")
    foreach(ext .jpg .jpeg .png .bmp .ico)
        string(APPEND install "WriteRegStr HKLM '${app}\\SupportedTypes' '${ext}' ''\n")
        string(APPEND install "WriteRegStr HKLM 'Software\\Classes\\${ext}\\OpenWithList\\tonvik.exe' '' ''\n")
        string(APPEND uninstall "DeleteRegKey HKLM 'Software\\Classes\\${ext}\\OpenWithList\\tonvik.exe'\n")
    endforeach()
    set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "${install}")
    set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "${uninstall}")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
