# SPDX-FileCopyrightText: 2026 The Tonvik developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Keeps the layers apart: only src/system includes an operating system's headers, and
# nothing below the window (the folders in `qt_free`) includes Qt. Each include out of
# place is named with its file and line, and fails the check.
# Run as: cmake -DSOURCE_DIR=<the repository> -P check_includes.cmake
cmake_minimum_required(VERSION 3.20)
set(system_headers
    "unistd\\.h|fcntl\\.h|signal\\.h|csignal|sched\\.h|pthread\\.h|dlfcn\\.h|dirent\\.h"
    "|poll\\.h|termios\\.h|syslog\\.h|pwd\\.h|grp\\.h|spawn\\.h|sys/[^>]+|linux/[^>]+"
    "|mach/[^>]+|[Ww]indows\\.h|[Ww]inbase\\.h|winsock2?\\.h|ws2tcpip\\.h|io\\.h|direct\\.h"
    "|process\\.h|shlobj\\.h|shellapi\\.h")
string(JOIN "" system_headers ${system_headers})
set(qt_headers "Q[A-Za-z0-9_]*|Qt[A-Za-z]+/[^>]+|q[a-z0-9_]+\\.h")
set(qt_free core system files codecs metadata effects document cli)

set(include_prefix "^[ \t]*#[ \t]*include[ \t]*<")
set(problems "")

# Appends "file:line: include <header>: why" for each line of `file` that includes a
# header matching `pattern`.
function(check file pattern why)
    file(STRINGS ${file} hits REGEX "${include_prefix}(${pattern})>")
    if(NOT hits)
        return()
    endif()
    file(READ ${file} text)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    foreach(hit IN LISTS hits)
        string(FIND "${text}" "${hit}" at)
        string(SUBSTRING "${text}" 0 ${at} before)
        string(REGEX REPLACE "[^\n]" "" newlines "${before}")
        string(LENGTH "${newlines}" line)
        math(EXPR line "${line} + 1")
        string(STRIP "${hit}" hit)
        list(APPEND problems "${name}:${line}: ${hit}: ${why}")
    endforeach()
    set(problems "${problems}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
list(SORT sources)
foreach(file IN LISTS sources)
    file(RELATIVE_PATH name ${SOURCE_DIR}/src ${file})
    string(REGEX MATCH "^[^/]+" folder "${name}")
    if(NOT folder STREQUAL "system")
        check(${file} "${system_headers}" "an operating system header outside src/system")
    endif()
    if(folder IN_LIST qt_free)
        check(${file} "${qt_headers}" "a Qt header below the window")
    endif()
endforeach()

list(LENGTH problems count)
if(count GREATER 0)
    list(JOIN problems "\n" text)
    message("${text}")
    message(FATAL_ERROR "include rules: ${count} includes out of place")
endif()
list(LENGTH sources checked)
message("include rules: ${checked} files keep to their layer")
