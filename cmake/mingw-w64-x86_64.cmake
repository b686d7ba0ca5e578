# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the POSIX-thread variant, so
# std::thread works). The libraries come from the prefix scripts/windows_prefix.sh builds,
# TONVIK_MINGW_PREFIX (default /opt/tonvik-mingw); tests run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(TONVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TONVIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TONVIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TONVIK_MINGW_TRIPLE}-windres)
set(CMAKE_ASM_NASM_COMPILER nasm)

if(NOT TONVIK_MINGW_PREFIX)
    if(DEFINED ENV{TONVIK_MINGW_PREFIX})
        set(TONVIK_MINGW_PREFIX $ENV{TONVIK_MINGW_PREFIX})
    else()
        set(TONVIK_MINGW_PREFIX /opt/tonvik-mingw)
    endif()
endif()
# try_compile projects see only the cache variables listed here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TONVIK_MINGW_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${TONVIK_MINGW_TRIPLE} ${TONVIK_MINGW_PREFIX})
set(CMAKE_PREFIX_PATH ${TONVIK_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the prefix's .pc files, and the static libraries there need the
# libraries they use themselves (Libs.private).
set(ENV{PKG_CONFIG_LIBDIR} ${TONVIK_MINGW_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_ARGN --static)

# Qt's build tools (moc, rcc, uic) run on this machine: Debian's qt6-base-dev-tools.
if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
endif()

# Programs built here run under Wine, so ctest and try_run can start them; the script
# tells Wine where the DLLs they load are.
find_program(TONVIK_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TONVIK_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine_run.sh)
endif()
